#include "menu/ui/SlidingButtons.h"

#include "components/FormScaler.h"

#include <QAbstractButton>
#include <QEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

SlidingButtons::SlidingButtons(QWidget& form, std::function<bool()> animaciones)
    : QObject(&form)
    , m_animations(std::move(animaciones))
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(u"tmrMovBoton"_s);
    m_timer->setInterval(250);
    connect(m_timer, &QTimer::timeout, this, &SlidingButtons::MoverBoton);
}

void SlidingButtons::add(QAbstractButton& imagen, QAbstractButton& texto)
{
    m_imageOf.insert(&texto, &imagen);
    m_byName.insert(imagen.objectName(), &imagen);
    texto.installEventFilter(this);
}

void SlidingButtons::CargarBoton(QAbstractButton& imagen, QAbstractButton& texto)
{
    if (!m_animations())
        return;
    m_byName.insert(imagen.objectName(), &imagen);
    const auto anterior = m_slide.load(imagen.objectName(), pixelsToTwips(imagen.x()),
                                       pixelsToTwips(imagen.width()), pixelsToTwips(texto.x()));
    if (anterior)
        place(*anterior);
    place({imagen.objectName(), m_slide.buttonLeft()});
    if (!m_timer->isActive())
        m_timer->start();
}

void SlidingButtons::MoverBoton()
{
    if (const auto paso = m_slide.advance())
        place(*paso);
    if (!m_slide.timerActive())
        m_timer->stop();
}

void SlidingButtons::place(const ButtonSlide::Placement& colocacion)
{
    if (QAbstractButton* boton = m_byName.value(colocacion.boton))
        boton->move(twipsToPixels(colocacion.Left), boton->y());
}

bool SlidingButtons::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::Enter || evento->type() == QEvent::MouseMove) {
        if (QAbstractButton* imagen = m_imageOf.value(objeto))
            CargarBoton(*imagen, *static_cast<QAbstractButton*>(objeto));
    }
    return QObject::eventFilter(objeto, evento);
}
