#include "startup/ui/ControlsNotice.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPalette>
#include <QWidget>

namespace {

void setColour(QWidget& control, QPalette::ColorRole paper, const QColor& color)
{
    QPalette palette = control.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, paper, color);
    control.setPalette(palette);
}

// Watches its controls for a left click and runs the action.
class PressFilter : public QObject
{
public:
    PressFilter(QObject& owner, std::function<void()> action)
        : QObject(&owner)
        , m_action(std::move(action))
    { }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Taking the press makes the control receive the release too. The
        // second press of a double click comes as a double click.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const auto* control = qobject_cast<QWidget*>(object);
            if (mouse->button() == Qt::LeftButton && control
                && control->rect().contains(mouse->position().toPoint())) {
                m_action();
                return true;
            }
        }
        return QObject::eventFilter(object, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

QColor backgroundColour(const QWidget& control)
{
    return control.palette().color(QPalette::Window);
}

void setBackgroundColour(QWidget& control, const QColor& color)
{
    setColour(control, QPalette::Window, color);
    control.setAutoFillBackground(true);
}

QColor textColour(const QWidget& control)
{
    return control.palette().color(QPalette::WindowText);
}

void setTextColour(QWidget& control, const QColor& color)
{
    setColour(control, QPalette::WindowText, color);
}

QColor nextBlinkColour(const QColor& current, const QColor& alternate)
{
    return current != QColor(Qt::black) ? QColor(Qt::black) : alternate;
}

void onPressed(const QList<QWidget*>& controls, QObject& owner, std::function<void()> action)
{
    auto* filter = new PressFilter(owner, std::move(action));
    for (QWidget* control : controls) {
        control->installEventFilter(filter);
        control->setCursor(Qt::PointingHandCursor);
    }
}
