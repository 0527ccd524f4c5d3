#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class Connection;
class QWidget;

// Gives every control of a form the font of a terminal font setting.
class FormFont
{
public:
    virtual ~FormFont() = default;

    virtual void Apply(Connection& connection, QWidget& form, std::int16_t fontSetting) = 0;
};

// What a font setting means: a family (empty: the desktop's default font) and
// whether every control is bold; otherwise each control keeps its own weight.
// Each control always keeps its own point size, which the form scaler sets.
struct FontChoice
{
    std::int16_t setting = 0;
    QString name; // shown when the user picks a font
    QString family;
    bool bold = false;
};

// The font settings, in setting order (0, 1, 2, ...). New terminals get 1.
const QList<FontChoice>& fontChoices();
// The choice of a setting; an unknown setting gives setting 0.
const FontChoice& fontChoice(std::int16_t setting);
