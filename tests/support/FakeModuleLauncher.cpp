#include "FakeModuleLauncher.h"

#include "platform/PlatformError.h"

void FakeModuleLauncher::RegisterWindow(Connection&, const QString& windowName, const QString& terminal)
{
    registeredWindows.append({windowName, terminal});
}

void FakeModuleLauncher::ReleaseTerminal(Connection&, const QString& terminal)
{
    releasedTerminals.append(terminal);
}

void FakeModuleLauncher::Start(const QString& executable, const QString& caption, Connection&)
{
    if (missingExecutables.contains(executable, Qt::CaseInsensitive))
        throw PlatformError::programNotStarted(executable);
    started.append({executable, caption, false});
}

bool FakeModuleLauncher::StartFromMenu(const QString& executable, const QString& caption, Connection&)
{
    if (missingExecutables.contains(executable, Qt::CaseInsensitive)) {
        menuFailures.append(executable);
        return false;
    }
    started.append({executable, caption, true});
    return true;
}

bool FakeModuleLauncher::StartUnlessRunning(const QString& executable, const QString& caption,
                                            Connection& connection)
{
    if (running.contains(executable))
        return true;
    const bool started = StartFromMenu(executable, caption, connection);
    if (started && keepRunning)
        running.insert(executable);
    return started;
}

bool FakeModuleLauncher::IsWindowOpen(const QString& title)
{
    ++windowQueries;
    if (onWindowQuery)
        onWindowQuery(title);
    return openWindows.contains(title);
}
