#include "startup/ui/AvisoControles.h"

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
class FiltroPulsacion : public QObject
{
public:
    FiltroPulsacion(QObject& dueno, std::function<void()> accion)
        : QObject(&dueno)
        , m_accion(std::move(accion))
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
                m_accion();
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> m_accion;
};

} // namespace

QColor ColorDeFondo(const QWidget& control)
{
    return control.palette().color(QPalette::Window);
}

void PonerColorDeFondo(QWidget& control, const QColor& color)
{
    ponerColor(control, QPalette::Window, color);
    control.setAutoFillBackground(true);
}

QColor ColorDeTexto(const QWidget& control)
{
    return control.palette().color(QPalette::WindowText);
}

void PonerColorDeTexto(QWidget& control, const QColor& color)
{
    ponerColor(control, QPalette::WindowText, color);
}

QColor SiguienteColorParpadeo(const QColor& actual, const QColor& alterno)
{
    return actual != QColor(Qt::black) ? QColor(Qt::black) : alterno;
}

void AlPulsar(const QList<QWidget*>& controles, QObject& dueno, std::function<void()> accion)
{
    auto* filtro = new FiltroPulsacion(dueno, std::move(accion));
    for (QWidget* control : controles) {
        control->installEventFilter(filtro);
        control->setCursor(Qt::PointingHandCursor);
    }
}
