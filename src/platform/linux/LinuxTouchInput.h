#pragma once

#include "platform/TouchInput.h"

// Asks Qt's list of input devices, which the windowing system fills (XInput 2
// under X11): a touch screen among them is one. Without a GUI application
// there is none.
class LinuxTouchInput : public TouchInput
{
public:
    bool hasTouchScreen() const override;
};
