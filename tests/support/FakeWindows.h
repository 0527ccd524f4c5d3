#pragma once

#include "common/Forms.h"

#include <QList>

#include <functional>
#include <optional>

// Windows for tests: records what was asked and shows nothing. endProgram does
// not end the test process; it records the status (callers return after it).
class FakeWindows : public Windows
{
public:
    void showForm(Form form) override
    {
        mostrados.append(form);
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
        ++consentimientos;
        if (onConsent)
            onConsent();
    }
    void endProgram(int codigo) override { terminado = codigo; }
    void waitBeforeExit(std::function<void()> iniciar, std::function<void()> esperar) override
    {
        iniciarAntesDeTerminar = std::move(iniciar);
        esperarAntesDeTerminar = std::move(esperar);
    }

    QList<Form> mostrados;
    // The kmo argument of each connection notice shown.
    QList<bool> notices;
    int consentimientos = 0;
    std::optional<int> terminado;
    // The work handed over for endProgram to wait for.
    std::function<void()> iniciarAntesDeTerminar;
    std::function<void()> esperarAntesDeTerminar;

    std::function<void(Form)> onShow;
    std::function<void(bool)> onNotice;
    std::function<void()> onConsent;
};
