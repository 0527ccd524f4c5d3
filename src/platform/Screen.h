#pragma once

#include <QSizeF>

// Size of the primary screen in 1/1440-inch units (15 units per pixel at 96 dpi).
class Screen
{
public:
    virtual ~Screen() = default;
    virtual QSizeF sizeTwips() const = 0;
};
