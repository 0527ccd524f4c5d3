#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

class Connection;
class QWidget;

// Leaves disabled every control of a form that the employee may not use.
//
// A control takes part in access administration when Atributos has a row for
// its form and name (Form, boton) with Administrar true; an employee may use
// such a control only when AccesosEmpleados (empleado, Form, boton) grants it.
// The director (employee -1) may use every control. Controls without an
// administered row are left as they are. Names are compared without regard to
// case.
class FormAccess
{
public:
    virtual ~FormAccess() = default;

    virtual void Apply(Connection& connection, QWidget& form, std::int32_t employee) = 0;
};

namespace AccessRules {

inline constexpr std::int32_t kDirector = -1;

// The administered controls of a form, by control name in lower case, each with
// whether the employee may use it. Two queries at most, whatever the number of
// controls: the form's Atributos rows, then the employee's grants on the form.
QHash<QString, bool> controlsOf(Connection& connection, const QString& form, std::int32_t employee);

} // namespace AccessRules
