#include "gui/ProgramWindows.h"

#include "common/Error.h"
#include "common/LogCategories.h"
#include "gui/ExitWait.h"
#include "gui/StatusNotice.h"

#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

void ProgramWindows::showForm(Form shown)
{
    const auto factory = m_factories.find(shown);
    if (factory == m_factories.end())
        throw Error(u"El formulario %1 no está disponible en este programa."_s.arg(formName(shown)));
    prepareFirstWindow();
    QWidget* form = factory->second();
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    if (shown == Form::Principal || shown == Form::PrincipalKMO) {
        for (const QString& text : std::exchange(m_menuNotices, {}))
            new StatusNotice(text, *form);
    }
}

void ProgramWindows::showMenuNotice(const QString& text)
{
    m_menuNotices.append(text);
}

void ProgramWindows::showConnectionNotice(bool kmo)
{
    if (!m_notice)
        throw Error(u"No se puede conectar con la base de datos."_s);
    prepareFirstWindow();
    m_notice(kmo);
}

void ProgramWindows::showAcceptUpdates()
{
    if (!m_consent)
        return;
    prepareFirstWindow();
    m_consent();
}

void ProgramWindows::prepareFirstWindow()
{
    if (const std::function<void()> prepare = std::exchange(m_beforeFirstWindow, nullptr))
        prepare();
}

void ProgramWindows::waitBeforeExit(std::function<void()> startNow, std::function<void()> wait)
{
    m_startPending = std::move(startNow);
    m_waitPending = std::move(wait);
}

void ProgramWindows::endProgram(int code)
{
    if (m_waitPending) {
        if (m_startPending)
            m_startPending();
        waitAtExit(m_clock, m_waitPending, 5min, 1s);
    }
    qCInfo(lcStartup).noquote() << u"Fin del programa (estado %1)"_s.arg(code);
    std::fflush(nullptr);
    std::_Exit(code);
}
