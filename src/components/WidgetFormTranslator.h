#pragma once

#include "components/FormTranslator.h"

// Translates the texts of a form's named controls: label texts, button texts,
// group box titles, and the window title (stored under the form's own name).
class WidgetFormTranslator : public FormTranslator
{
public:
    void Translate(Connection& connection, QWidget& form) override;
    void HarvestCaptions(Connection& connection, QWidget& form) override;
};
