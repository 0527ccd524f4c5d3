#pragma once

#include "platform/WindowSystem.h"

// Top-level windows of the X display, through xcb. A window is closed the way the
// window manager's close button does it (ICCCM WM_DELETE_WINDOW); a window that does
// not take that message is left alone. Without a display nothing is found.
class LinuxWindowSystem : public WindowSystem
{
public:
    // `displayName` "": the display named by DISPLAY.
    explicit LinuxWindowSystem(QString displayName = {});

    bool isWindowOpen(const QString& title) override;
    bool closeWindow(const QString& title, std::chrono::milliseconds timeout) override;

private:
    QString m_displayName;
};
