#pragma once

#include "components/FormFont.h"

// Gives the form and all its controls the family of the font setting and, for
// the bold settings, bold; otherwise each control gets back its design weight.
// Point sizes are left as they are.
class WidgetFormFont : public FormFont
{
public:
    void Apply(Connection& connection, QWidget& form, std::int16_t fontSetting) override;
};
