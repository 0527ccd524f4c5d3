#pragma once

// Whether the workstation has a touch screen (a reception desk or a till
// without a keyboard), so that the login can offer its on-screen pad.
class TouchInput
{
public:
    virtual ~TouchInput() = default;
    virtual bool hasTouchScreen() const = 0;
};
