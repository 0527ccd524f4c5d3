#pragma once

#include "platform/Screen.h"

// The primary screen's size at the suite's design resolution of 96 dpi:
// 1440 / 96 = 15 units of 1/1440 inch per pixel.
class LinuxScreen : public Screen
{
public:
    static constexpr int kUnitsPerPixel = 15;

    // Without a GUI application or a screen, 1024 x 768 pixels.
    QSizeF sizeTwips() const override;
    static QSizeF toTwips(QSize pixels);
};
