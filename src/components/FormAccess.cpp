#include "components/FormAccess.h"

#include "db/Connection.h"

using namespace Qt::StringLiterals;

namespace {

bool sameFormName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace AccessRules {

QHash<QString, bool> controlsOf(Connection& connection, const QString& form, std::int32_t employee)
{
    // "like" compares without regard to case on both backends; a "_" in a name
    // is a wildcard there, so every row is checked for the exact name as well.
    QHash<QString, bool> controls;
    const QueryResult attributes
        = connection.query(u"select Form, boton, Administrar from Atributos where Form like ?"_s, {form});
    for (qsizetype i = 0; i < attributes.rowCount(); ++i) {
        // Administrar is stored -1 for true.
        if (sameFormName(attributes.value(i, u"Form"_s).toString(), form)
            && attributes.value(i, u"Administrar"_s).toInt() != 0)
            controls.insert(attributes.value(i, u"boton"_s).toString().toLower(), employee == kDirector);
    }
    if (controls.isEmpty() || employee == kDirector)
        return controls;

    const QueryResult grants = connection.query(
        u"select Form, boton from AccesosEmpleados where empleado = ? and Form like ?"_s, {employee, form});
    for (qsizetype i = 0; i < grants.rowCount(); ++i) {
        const QString control = grants.value(i, u"boton"_s).toString().toLower();
        if (sameFormName(grants.value(i, u"Form"_s).toString(), form) && controls.contains(control))
            controls[control] = true;
    }
    return controls;
}

} // namespace AccessRules
