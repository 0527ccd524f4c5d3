#include "components/WidgetFormFont.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace {

// Each widget's own weight, remembered before a setting first changes it.
constexpr const char* kDesignWeight = "portalyxDesignWeight";

} // namespace

void WidgetFormFont::Apply(Connection&, QWidget& form, std::int16_t fontSetting)
{
    const FontChoice& choice = fontChoice(fontSetting);
    const QString family = choice.family.isEmpty() ? QApplication::font().family() : choice.family;

    QList<QWidget*> widgets = form.findChildren<QWidget*>();
    widgets.prepend(&form);
    // Remember every weight first: a font set on a parent reaches the children that inherit it.
    for (QWidget* widget : std::as_const(widgets)) {
        if (!widget->property(kDesignWeight).isValid())
            widget->setProperty(kDesignWeight, int(widget->font().weight()));
    }
    for (QWidget* widget : std::as_const(widgets)) {
        QFont font = widget->font();
        font.setFamily(family);
        font.setWeight(choice.bold ? QFont::Bold : QFont::Weight(widget->property(kDesignWeight).toInt()));
        widget->setFont(font);
    }
}
