#pragma once

#include "common/Forms.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// Windows for tests: records what was asked and shows nothing. endProgram does
// not end the test process; it records the status (callers return after it).
class FakeWindows : public Windows
{
public:
    void showForm(Form form) override
    {
        shown.append(form);
        if (onShow)
            onShow(form);
    }
    void showConnectionNotice(bool kmo) override
    {
        notices.append(kmo);
        if (onNotice)
            onNotice(kmo);
    }
    void showAcceptUpdates() override
    {
        ++consents;
        if (onConsent)
            onConsent();
    }
    void endProgram(int code) override { finished = code; }
    void showMenuNotice(const QString& text) override { menuNotices.append(text); }
    void waitBeforeExit(std::function<void()> startNow, std::function<void()> wait) override
    {
        startBeforeFinishing = std::move(startNow);
        waitBeforeFinishing = std::move(wait);
    }

    QList<Form> shown;
    // The kmo argument of each connection notice shown.
    QList<bool> notices;
    int consents = 0;
    QStringList menuNotices;
    std::optional<int> finished;
    // The work handed over for endProgram to wait for.
    std::function<void()> startBeforeFinishing;
    std::function<void()> waitBeforeFinishing;

    std::function<void(Form)> onShow;
    std::function<void(bool)> onNotice;
    std::function<void()> onConsent;
};
