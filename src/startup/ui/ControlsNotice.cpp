#include "startup/ui/ControlsNotice.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPalette>
#include <QWidget>

namespace {

void ponerColor(QWidget& control, QPalette::ColorRole papel, const QColor& color)
{
    QPalette palette = control.palette();
    for (const auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(grupo, papel, color);
    control.setPalette(palette);
}

// Watches its controls for a left click and runs the action.
class PressFilter : public QObject
{
public:
    PressFilter(QObject& dueno, std::function<void()> accion)
        : QObject(&dueno)
        , m_action(std::move(accion))
    { }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Taking the press makes the control receive the release too. The
        // second press of a double click comes as a double click.
        if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick)
            return static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton;
        if (evento->type() == QEvent::MouseButtonRelease) {
            const auto* raton = static_cast<QMouseEvent*>(evento);
            const auto* control = qobject_cast<QWidget*>(objeto);
            if (raton->button() == Qt::LeftButton && control
                && control->rect().contains(raton->position().toPoint())) {
                m_action();
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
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
    ponerColor(control, QPalette::Window, color);
    control.setAutoFillBackground(true);
}

QColor textColour(const QWidget& control)
{
    return control.palette().color(QPalette::WindowText);
}

void setTextColour(QWidget& control, const QColor& color)
{
    ponerColor(control, QPalette::WindowText, color);
}

QColor nextBlinkColour(const QColor& actual, const QColor& alterno)
{
    return actual != QColor(Qt::black) ? QColor(Qt::black) : alterno;
}

void onPressed(const QList<QWidget*>& controles, QObject& dueno, std::function<void()> accion)
{
    auto* filtro = new PressFilter(dueno, std::move(accion));
    for (QWidget* control : controles) {
        control->installEventFilter(filtro);
        control->setCursor(Qt::PointingHandCursor);
    }
}
