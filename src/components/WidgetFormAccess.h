#pragma once

#include "components/FormAccess.h"

// Enables or disables the form's administered controls, found by name.
class WidgetFormAccess : public FormAccess
{
public:
    void Apply(Connection& connection, QWidget& form, std::int32_t employee) override;
};
