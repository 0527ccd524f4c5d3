#include "menu/ui/BotonesDeslizantes.h"

#include "components/FormScaler.h"

#include <QAbstractButton>
#include <QEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

BotonesDeslizantes::BotonesDeslizantes(QWidget& formulario, std::function<bool()> animaciones)
    : QObject(&formulario)
    , m_animaciones(std::move(animaciones))
    , m_temporizador(new QTimer(this))
{
    m_temporizador->setObjectName(u"tmrMovBoton"_s);
    m_temporizador->setInterval(250);
    connect(m_temporizador, &QTimer::timeout, this, &BotonesDeslizantes::MoverBoton);
}

void BotonesDeslizantes::Anadir(QAbstractButton& imagen, QAbstractButton& texto)
{
    m_imagenDe.insert(&texto, &imagen);
    m_porNombre.insert(imagen.objectName(), &imagen);
    texto.installEventFilter(this);
}

void BotonesDeslizantes::CargarBoton(QAbstractButton& imagen, QAbstractButton& texto)
{
    if (!m_animaciones())
        return;
    m_porNombre.insert(imagen.objectName(), &imagen);
    const auto anterior = m_deslizamiento.Cargar(imagen.objectName(), pixelsToTwips(imagen.x()),
                                                 pixelsToTwips(imagen.width()), pixelsToTwips(texto.x()));
    if (anterior)
        Colocar(*anterior);
    Colocar({imagen.objectName(), m_deslizamiento.LeftBoton()});
    if (!m_temporizador->isActive())
        m_temporizador->start();
}

void BotonesDeslizantes::MoverBoton()
{
    if (const auto paso = m_deslizamiento.Mover())
        Colocar(*paso);
    if (!m_deslizamiento.TemporizadorActivo())
        m_temporizador->stop();
}

void BotonesDeslizantes::Colocar(const DeslizamientoBoton::Colocacion& colocacion)
{
    if (QAbstractButton* boton = m_porNombre.value(colocacion.boton))
        boton->move(twipsToPixels(colocacion.Left), boton->y());
}

bool BotonesDeslizantes::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::Enter || evento->type() == QEvent::MouseMove) {
        if (QAbstractButton* imagen = m_imagenDe.value(objeto))
            CargarBoton(*imagen, *static_cast<QAbstractButton*>(objeto));
    }
    return QObject::eventFilter(objeto, evento);
}
