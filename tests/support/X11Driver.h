#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

// Drives the windows of an X server the way a user does, through xdotool:
// finds visible top-level windows by title or by the process that owns them,
// reads where they are, moves the pointer and clicks, types and presses keys.
// It needs no window manager (windows are raised and focused directly).
// Every call to xdotool is bounded; an action that fails leaves its reason in
// lastError().
class X11Driver
{
public:
    using Window = quint64; // an X window id

    // `display` is the server's ":<n>".
    explicit X11Driver(QString display);

    static QString program() { return QStringLiteral("/usr/bin/xdotool"); }
    static bool installed();

    // Visible top-level windows, oldest first.
    QList<Window> windows() const;
    // Those whose title is exactly `title` (letter case included).
    QList<Window> windowsTitled(const QString& title) const;
    // Those of the process `pid` (the _NET_WM_PID that Qt sets on its windows).
    QList<Window> windowsOf(qint64 pid) const;
    // The window's title; empty when it is gone.
    QString title(Window window) const;
    // The window's place on the screen, in pixels; empty when it is gone.
    QRect geometry(Window window) const;

    // Puts the window above the others.
    bool raise(Window window);
    // Gives the window the keyboard.
    bool focus(Window window);
    // Moves the pointer to a point of the screen and clicks the left button.
    bool click(QPoint screenPoint);
    // Types text into the window that has the keyboard.
    bool type(const QString& text);
    // Presses a key or a combination in xdotool's names ("Return", "ctrl+c").
    bool key(const QString& keys);

    QString lastError() const { return m_error; }

private:
    // Only the actions note their failures: a window that is gone is an
    // ordinary answer to a query.
    enum class Errors
    {
        Ignore,
        Record
    };
    QString run(const QStringList& arguments, bool* ok = nullptr, Errors errors = Errors::Ignore) const;

    QString m_display;
    mutable QString m_error;
};

// Polls `condition` every 100 ms until it holds or `timeoutMs` has passed,
// letting the test's own events through meanwhile. True when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);
