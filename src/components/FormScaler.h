#pragma once

#include <QtGlobal>

#include <optional>

class Connection;
class QWidget;

// Form sizes are in 1/1440-inch units (twips). Forms are designed at 15 twips
// per pixel: the main windows' 15360 x 11085 are 1024 x 739 pixels.
inline constexpr double kTwipsPerPixel = 15.0;
inline constexpr double kReferenceWidth = 15360.0;
inline constexpr double kReferenceHeight = 11085.0;

inline double pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// The nearest pixel of a length in twips.
inline int twipsToPixels(double twips)
{
    return qRound(twips / kTwipsPerPixel);
}

// Resizes and repositions a form and its controls from a reference size to a
// target size (both in twips).
class FormScaler
{
public:
    virtual ~FormScaler() = default;

    virtual void Rescale(Connection& connection, QWidget& form, double targetWidth, double targetHeight,
                         double referenceWidth, double referenceHeight)
        = 0;
    // Factors of the last rescale, from the form's design geometry to the one in force.
    virtual double HorizontalFactor() const = 0;
    virtual double VerticalFactor() const = 0;
};

// Scale of a form relative to its design geometry, and the size (twips) that
// its current layout stands for.
struct FormScale
{
    double horizontal = 1.0;
    double vertical = 1.0;
    double layoutWidth = 0.0;
    double layoutHeight = 0.0;
};

// The scale a rescale puts in force. Geometry is always computed from the
// design, so rescaling again never compounds rounding. The reference normally
// is the size the design stands for (target / reference is then the factor,
// however often the form is rescaled); a reference equal to the size of the
// current layout (within a pixel: the form's own size, as the zoom buttons pass
// it) means "from the size the form has now". Throws Error on a size that is not
// positive.
FormScale nextFormScale(const std::optional<FormScale>& current, double targetWidth, double targetHeight,
                        double referenceWidth, double referenceHeight);
