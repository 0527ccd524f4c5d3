#include "components/WidgetFormAccess.h"

#include <QWidget>

void WidgetFormAccess::Apply(Connection& connection, QWidget& form, std::int32_t employee)
{
    const QHash<QString, bool> controls = AccessRules::controlsOf(connection, form.objectName(), employee);
    if (controls.isEmpty())
        return;
    const QList<QWidget*> widgets = form.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const auto found = controls.constFind(widget->objectName().toLower());
        if (found != controls.cend())
            widget->setEnabled(*found);
    }
}
