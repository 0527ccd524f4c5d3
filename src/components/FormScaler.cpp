#include "components/FormScaler.h"

#include "common/Error.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// One axis: the factor from the design to the new layout. A reference within a
// pixel of the current layout's size is that size, measured in whole pixels.
double nextFactor(double currentFactor, double currentLayout, double target, double reference)
{
    const bool fromCurrentLayout = currentLayout > 0 && std::abs(reference - currentLayout) <= kTwipsPerPixel;
    return fromCurrentLayout ? currentFactor * target / currentLayout : target / reference;
}

} // namespace

FormScale nextFormScale(const std::optional<FormScale>& current, double targetWidth, double targetHeight,
                        double referenceWidth, double referenceHeight)
{
    if (!(targetWidth > 0 && targetHeight > 0 && referenceWidth > 0 && referenceHeight > 0))
        throw Error(u"Tamaño de pantalla no válido: %1 x %2 (referencia %3 x %4)"_s.arg(targetWidth)
                        .arg(targetHeight)
                        .arg(referenceWidth)
                        .arg(referenceHeight));
    const FormScale now = current.value_or(FormScale {});
    FormScale next;
    next.horizontal = nextFactor(now.horizontal, now.layoutWidth, targetWidth, referenceWidth);
    next.vertical = nextFactor(now.vertical, now.layoutHeight, targetHeight, referenceHeight);
    next.layoutWidth = targetWidth;
    next.layoutHeight = targetHeight;
    return next;
}
