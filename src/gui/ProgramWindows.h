#pragma once

#include "common/Forms.h"

#include <QStringList>

#include <functional>
#include <map>

class Clock;
class QWidget;

// The program's windows over the real forms. Each form is made by a factory
// that the application registers; the factory builds the form (a top-level
// widget that deletes itself when closed) without showing it.
class ProgramWindows : public Windows
{
public:
    using Factory = std::function<QWidget*()>;
    using Dialog = std::function<void()>;

    explicit ProgramWindows(Clock& clock)
        : m_clock(clock)
    { }

    void registerWith(Form form, Factory factory) { m_factories[form] = std::move(factory); }
    // The modal notice of a connection failure (argument: KMO form or not).
    void registerConnectionNotice(std::function<void(bool)> show) { m_notice = std::move(show); }
    void registerAcceptUpdates(Dialog show) { m_consent = std::move(show); }
    // Runs once, just before the first form or notice is built (the first
    // thing that needs fonts).
    void setBeforeFirstWindow(std::function<void()> prepare) { m_beforeFirstWindow = std::move(prepare); }

    void showForm(Form form) override;
    void showConnectionNotice(bool kmo) override;
    void showAcceptUpdates() override;
    // Waits for the work handed over (showing it after a moment, at most a
    // few minutes), flushes the standard streams and ends the process.
    [[noreturn]] void endProgram(int code) override;
    void waitBeforeExit(std::function<void()> startNow, std::function<void()> wait) override;
    void showMenuNotice(const QString& text) override;

private:
    void prepareFirstWindow();

    Clock& m_clock;
    std::map<Form, Factory> m_factories;
    std::function<void()> m_startPending;
    std::function<void()> m_waitPending;
    std::function<void(bool)> m_notice;
    Dialog m_consent;
    std::function<void()> m_beforeFirstWindow;
    QStringList m_menuNotices; // waiting for the next menu
};
