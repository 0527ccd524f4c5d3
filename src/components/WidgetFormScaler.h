#pragma once

#include "components/FormScaler.h"

// Scales the geometry (x, y, width, height) and font size of every control of a
// form, and the size of the form itself, always from the design values that it
// remembers on each widget the first time it meets it. Controls placed by a
// layout keep their place (the layout sets it); a widget with the dynamic
// property kScalesOwnChildren set to true is scaled, but its children are left
// to it (a panel that lays out its own items from the factors). A control added
// after a form's first rescale takes the geometry and font it has at the next
// rescale as its design. A widget with the dynamic property kPlacedByOwner set
// to true is left out with its children: its owner places it.
class WidgetFormScaler : public FormScaler
{
public:
    static constexpr const char* kScalesOwnChildren = "portalyxScalesOwnChildren";
    static constexpr const char* kPlacedByOwner = "portalyxPlacedByOwner";

    void Rescale(Connection& connection, QWidget& form, double targetWidth, double targetHeight,
                 double referenceWidth, double referenceHeight) override;
    double HorizontalFactor() const override { return m_horizontal; }
    double VerticalFactor() const override { return m_vertical; }

private:
    double m_horizontal = 1.0;
    double m_vertical = 1.0;
};
