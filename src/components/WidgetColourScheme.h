#pragma once

#include "components/ColourScheme.h"

// Colours forms through palettes, so that colours set later on single controls
// still hold: the form's background and texts, frames and group boxes (filled
// with the frame colour), push and tool buttons, labels, check boxes and radio
// buttons. Disabled texts are drawn half way to their background, so that
// controls left disabled by the access rules look disabled. A control with the
// dynamic property kKeepColours set to true keeps its own colours (the small
// coloured squares of the menus, for instance).
class WidgetColourScheme : public ColourScheme
{
public:
    static constexpr const char* kKeepColours = "portalyxKeepColours";

    void Apply(QWidget& form, std::int16_t scheme, Connection& connection) override;
    QString TileColour1(Connection& connection, std::int16_t scheme) override;
    QString TileColour2(Connection& connection, std::int16_t scheme) override;
    QString TileColour3(Connection& connection, std::int16_t scheme) override;
    QString TileColour4(Connection& connection, std::int16_t scheme) override;
    QString FocusColour(Connection& connection, std::int16_t scheme) override;
};
