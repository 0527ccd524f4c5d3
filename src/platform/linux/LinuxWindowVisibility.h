#pragma once

#include "platform/WindowVisibility.h"

#include <memory>

// Visibility of the program's windows on the X display, through a connection
// of its own: the window's VisibilityNotify (fully obscured or not), its
// unmapping (minimized, hidden) and the screen saver's state (MIT-SCREEN-SAVER:
// the screen blanked). The connection is opened at the first watch, only when
// Qt itself runs on X; its events wake the program only when something changes.
class LinuxWindowVisibility : public WindowVisibility
{
public:
    LinuxWindowVisibility();
    ~LinuxWindowVisibility() override;
    LinuxWindowVisibility(const LinuxWindowVisibility&) = delete;
    LinuxWindowVisibility& operator=(const LinuxWindowVisibility&) = delete;

    void watch(QWindow& window, Listener listener) override;
    void forget(const QWindow* window) override;

private:
    class Connection;
    std::unique_ptr<Connection> m_connection;
};
