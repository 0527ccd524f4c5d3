#include "components/WidgetFormTranslator.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <functional>

namespace {

// Calls `visit` with the form (its title) and each named control that shows a text.
void forEachText(QWidget& form,
                 const std::function<void(QWidget&, const QString& control, QString text)>& visit)
{
    visit(form, form.objectName(), form.windowTitle());
    const QList<QWidget*> widgets = form.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (widget->objectName().isEmpty())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            visit(*widget, widget->objectName(), label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            visit(*widget, widget->objectName(), button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            visit(*widget, widget->objectName(), group->title());
    }
}

void setText(QWidget& form, QWidget& widget, const QString& text)
{
    if (&widget == &form)
        form.setWindowTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(&widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(&widget))
        group->setTitle(text);
}

} // namespace

void WidgetFormTranslator::Translate(Connection& connection, QWidget& form)
{
    const QString language = Translations::languageInUse(connection);
    if (Translations::isDesignLanguage(language) || form.objectName().isEmpty())
        return;
    const QHash<QString, QString> texts = Translations::textsOf(connection, language, form.objectName());
    if (texts.isEmpty())
        return;
    forEachText(form, [&](QWidget& widget, const QString& control, const QString&) {
        const auto found = texts.constFind(control.toLower());
        if (found != texts.cend())
            setText(form, widget, *found);
    });
}

void WidgetFormTranslator::HarvestCaptions(Connection& connection, QWidget& form)
{
    if (form.objectName().isEmpty())
        return;
    QList<Translations::Caption> captions;
    forEachText(form, [&](QWidget&, const QString& control, QString text) {
        captions.append({control, std::move(text)});
    });
    Translations::harvest(connection, form.objectName(), captions);
}
