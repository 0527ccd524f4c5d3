#pragma once

#include <QString>

#include <chrono>

// Top-level windows of the desktop, found by their exact title.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;
    virtual bool isWindowOpen(const QString& title) = 0;
    // Asks the first top-level window with exactly this title to close, and waits
    // at most `timeout` until it is gone. False when no such window exists or it
    // is still there after the timeout. Without a display nothing is found.
    virtual bool closeWindow(const QString& title, std::chrono::milliseconds timeout) = 0;
};
