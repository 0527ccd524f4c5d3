#include "components/WidgetColourScheme.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLCDNumber>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBox>
#include <QToolButton>

namespace {

QColor halfWay(const QColor& from, const QColor& to)
{
    return QColor((from.red() + to.red()) / 2, (from.green() + to.green()) / 2,
                  (from.blue() + to.blue()) / 2);
}

// Sets a role for the active and inactive states; a text role also gets its
// disabled look from its background.
void setRole(QPalette& palette, QPalette::ColorRole role, const QColor& colour)
{
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    palette.setColor(QPalette::Disabled, role, colour);
}

void setText(QPalette& palette, QPalette::ColorRole role, const QColor& colour, const QColor& background)
{
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    palette.setColor(QPalette::Disabled, role, halfWay(colour, background));
}

// A plain frame or group box, as opposed to the many widgets built on QFrame.
bool isFrame(QWidget* widget)
{
    if (qobject_cast<QGroupBox*>(widget))
        return true;
    return qobject_cast<QFrame*>(widget) && !qobject_cast<QLabel*>(widget)
        && !qobject_cast<QAbstractScrollArea*>(widget) && !qobject_cast<QLCDNumber*>(widget)
        && !qobject_cast<QSplitter*>(widget) && !qobject_cast<QStackedWidget*>(widget)
        && !qobject_cast<QToolBox*>(widget);
}

void fill(QWidget& widget, const QColor& background, const QColor& text)
{
    QPalette palette = widget.palette();
    setRole(palette, QPalette::Window, background);
    setText(palette, QPalette::WindowText, text, background);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

} // namespace

void WidgetColourScheme::Apply(QWidget& form, std::int16_t scheme, Connection&)
{
    const SchemeColours& c = schemeColours(scheme);

    // The form: what every control inherits unless it is coloured below.
    QPalette palette = form.palette();
    setRole(palette, QPalette::Window, c.formBackground);
    setText(palette, QPalette::WindowText, c.labelText, c.formBackground);
    setRole(palette, QPalette::Button, c.buttonBackground);
    setText(palette, QPalette::ButtonText, c.buttonText, c.buttonBackground);
    setRole(palette, QPalette::Base, Qt::white);
    setText(palette, QPalette::Text, c.inputText, Qt::white);
    form.setPalette(palette);
    form.setAutoFillBackground(true);

    // Colours are set on each control as well, so that a colour a control got
    // before (from an earlier scheme or from the form's own code) is replaced.
    const QList<QWidget*> widgets = form.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->property(kKeepColours).toBool())
            continue;
        if (qobject_cast<QPushButton*>(widget) || qobject_cast<QToolButton*>(widget)) {
            QPalette p = widget->palette();
            setRole(p, QPalette::Button, c.buttonBackground);
            setText(p, QPalette::ButtonText, c.buttonText, c.buttonBackground);
            widget->setPalette(p);
        } else if (isFrame(widget)) {
            fill(*widget, c.frameBackground, c.labelText);
        } else if (qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget)
                   || qobject_cast<QRadioButton*>(widget)) {
            QPalette p = widget->palette();
            const QColor background = p.color(QPalette::Window);
            setText(p, QPalette::WindowText, c.labelText, background);
            widget->setPalette(p);
        }
    }
}

QString WidgetColourScheme::TileColour1(Connection&, std::int16_t scheme)
{
    return colourNumberText(schemeColours(scheme).tiles[0]);
}

QString WidgetColourScheme::TileColour2(Connection&, std::int16_t scheme)
{
    return colourNumberText(schemeColours(scheme).tiles[1]);
}

QString WidgetColourScheme::TileColour3(Connection&, std::int16_t scheme)
{
    return colourNumberText(schemeColours(scheme).tiles[2]);
}

QString WidgetColourScheme::TileColour4(Connection&, std::int16_t scheme)
{
    return colourNumberText(schemeColours(scheme).tiles[3]);
}

QString WidgetColourScheme::FocusColour(Connection&, std::int16_t scheme)
{
    return colourNumberText(schemeColours(scheme).focusBackground);
}
