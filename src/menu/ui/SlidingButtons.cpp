#include "menu/ui/SlidingButtons.h"

#include "components/FormScaler.h"

#include <QAbstractButton>
#include <QEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

SlidingButtons::SlidingButtons(QWidget& form, std::function<bool()> animations)
    : QObject(&form)
    , m_animations(std::move(animations))
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(u"tmrMovBoton"_s);
    m_timer->setInterval(250);
    connect(m_timer, &QTimer::timeout, this, &SlidingButtons::MoverBoton);
}

void SlidingButtons::add(QAbstractButton& image, QAbstractButton& text)
{
    m_imageOf.insert(&text, &image);
    m_byName.insert(image.objectName(), &image);
    text.installEventFilter(this);
}

void SlidingButtons::CargarBoton(QAbstractButton& image, QAbstractButton& text)
{
    if (!m_animations())
        return;
    m_byName.insert(image.objectName(), &image);
    const auto previous = m_slide.load(image.objectName(), pixelsToTwips(image.x()),
                                       pixelsToTwips(image.width()), pixelsToTwips(text.x()));
    if (previous)
        place(*previous);
    place({image.objectName(), m_slide.buttonLeft()});
    if (!m_timer->isActive())
        m_timer->start();
}

void SlidingButtons::MoverBoton()
{
    if (const auto step = m_slide.advance())
        place(*step);
    if (!m_slide.timerActive())
        m_timer->stop();
}

void SlidingButtons::place(const ButtonSlide::Placement& placement)
{
    if (QAbstractButton* button = m_byName.value(placement.button))
        button->move(twipsToPixels(placement.Left), button->y());
}

bool SlidingButtons::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (QAbstractButton* image = m_imageOf.value(object))
            CargarBoton(*image, *static_cast<QAbstractButton*>(object));
    }
    return QObject::eventFilter(object, event);
}
