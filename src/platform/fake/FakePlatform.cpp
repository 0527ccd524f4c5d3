#include "platform/fake/FakePlatform.h"

#include "platform/PlatformError.h"

bool FakeSingleInstance::acquire(const QString& programType)
{
    programTypesAsked.append(programType);
    return answer;
}

bool FakeRegionalSettings::setShortDateFormat(const QString& newFormat)
{
    if (!accept)
        return false;
    format = newFormat;
    return true;
}

bool FakeWindowSystem::isWindowOpen(const QString& title)
{
    ++openQueries;
    if (onQuery)
        onQuery(title);
    return openTitles.contains(title);
}

bool FakeWindowSystem::closeWindow(const QString& title, std::chrono::milliseconds)
{
    closeRequests.append(title);
    const auto index = openTitles.indexOf(title);
    if (index < 0 || refusingTitles.contains(title))
        return false;
    openTitles.removeAt(index);
    closedTitles.append(title);
    return true;
}

bool FakeShell::open(const QString& addressOrFile)
{
    if (!openSucceeds)
        return false;
    opened.append(addressOrFile);
    return true;
}

qint64 FakeProcessLauncher::startDetached(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder)
{
    if (failingPrograms.contains(program, Qt::CaseInsensitive))
        throw PlatformError::programNotStarted(program);
    if (requireExistingFile && ProcessLauncher::resolveProgram(program, workingFolder).isEmpty())
        throw PlatformError::programNotStarted(program);
    started.append({program, arguments, workingFolder});
    if (onStart)
        onStart(started.constLast());
    return nextPid++;
}

ProcessLauncher::RunResult FakeProcessLauncher::run(const QString& program, const QStringList& arguments,
                                                    const QProcessEnvironment& extraEnvironment,
                                                    std::chrono::milliseconds timeout)
{
    runs.append({program, arguments, extraEnvironment, timeout});
    return onRun ? onRun(runs.constLast()) : runResult;
}

void FakeClock::sleep(std::chrono::milliseconds duration)
{
    ++sleeps;
    slept += duration;
    current = current.addMSecs(duration.count());
}

void FakeWindowVisibility::watch(QWindow& window, Listener listener)
{
    forget(&window);
    watched.append({&window, std::move(listener)});
}

void FakeWindowVisibility::forget(const QWindow* window)
{
    watched.removeIf([window](const Watch& w) { return w.window == window; });
}

void FakeWindowVisibility::report(Sight sight)
{
    // A listener may forget its window meanwhile.
    const QList<Watch> watchers = watched;
    for (const Watch& w : watchers)
        w.listener(sight);
}

Platform FakePlatform::platform()
{
    return Platform {singleInstance, product, regionalSettings, windows, shell,     processes,
                     clock,          screen,  workstation,      touch,   visibility};
}
