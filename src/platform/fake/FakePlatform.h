#pragma once

#include "platform/Platform.h"

#include <QDateTime>
#include <QList>
#include <QProcessEnvironment>
#include <QSet>
#include <QSizeF>
#include <QStringList>

#include <functional>

// Fakes of the operating-system services for tests: plain public state that a test
// sets before and reads after the code under test ran. Nothing here touches the system.

class FakeSingleInstance : public SingleInstance
{
public:
    bool acquire(const QString& programType) override;

    bool answer = true; // false: another copy "runs"
    QStringList programTypesAsked;
};

class FakeProductInfo : public ProductInfo
{
public:
    QString productName() const override { return name; }
    ProductVersion version() const override { return productVersion; }
    QString programFolder() const override { return folder; }
    QString dataFolder() const override { return data.isEmpty() ? folder : data; }

    QString name = QStringLiteral("_PELUQUERIA");
    ProductVersion productVersion {26, 5, 1};
    QString folder;
    QString data; // "": the program folder
};

class FakeRegionalSettings : public RegionalSettings
{
public:
    bool setShortDateFormat(const QString& format) override;
    QString shortDateFormat() const override { return format; }
    void broadcastSettingsChange() override { ++broadcasts; }

    QString format = QStringLiteral("d/M/yy");
    bool accept = true; // false: the system refuses the change
    int broadcasts = 0;
};

class FakeWindowSystem : public WindowSystem
{
public:
    bool isWindowOpen(const QString& title) override;
    bool closeWindow(const QString& title, std::chrono::milliseconds timeout) override;

    // Titles of the open top-level windows, one entry per window.
    QStringList openTitles;
    // Windows with these titles ignore the close message.
    QSet<QString> refusingTitles;
    // Every title asked to close, in order, found or not.
    QStringList closeRequests;
    // The titles whose window closed.
    QStringList closedTitles;
    int openQueries = 0;
    // Called before each isWindowOpen answer; a test can open or close windows in it
    // (for example close a window after a number of polls).
    std::function<void(const QString& title)> onQuery;
};

class FakeShell : public Shell
{
public:
    bool open(const QString& addressOrFile) override;
    QString desktopFolder() const override { return desktop; }

    QStringList opened;
    bool openSucceeds = true;
    QString desktop;
};

class FakeProcessLauncher : public ProcessLauncher
{
public:
    struct StartedProgram
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    struct RunCall
    {
        QString program;
        QStringList arguments;
        QProcessEnvironment extraEnvironment;
        std::chrono::milliseconds timeout {};
    };

    qint64 startDetached(const QString& program, const QStringList& arguments,
                         const QString& workingFolder) override;
    RunResult run(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& extraEnvironment, std::chrono::milliseconds timeout) override;
    // Started processes run until their id is put in `ended`.
    bool isRunning(qint64 pid) override { return pid > 0 && pid < nextPid && !ended.contains(pid); }
    QSet<qint64> ended;

    // Programs that start; failed starts are not recorded here.
    QList<StartedProgram> started;
    // Names (compared without regard to case) whose start throws PlatformError.
    QStringList failingPrograms;
    // When true, a program starts only if the real launcher would find its file in
    // the working folder (same name rules), so tests can work with a real program folder.
    bool requireExistingFile = false;
    // Called after each successful start, e.g. to open the started program's window
    // in the FakeWindowSystem.
    std::function<void(const StartedProgram&)> onStart;
    qint64 nextPid = 4242;

    QList<RunCall> runs;
    RunResult runResult {true, true, 0, {}};
    // When set, gives the result of each run instead of runResult.
    std::function<RunResult(const RunCall&)> onRun;
};

class FakeClock : public Clock
{
public:
    QDateTime now() const override { return current; }
    void sleep(std::chrono::milliseconds duration) override;

    QDateTime current {QDate(2026, 5, 14), QTime(9, 30)};
    int sleeps = 0;
    std::chrono::milliseconds slept {0};
};

class FakeScreen : public Screen
{
public:
    QSizeF sizeTwips() const override { return size; }

    QSizeF size {1024 * 15, 768 * 15};
};

class FakeWorkstation : public Workstation
{
public:
    QString hostName() const override { return host; }
    QString machineId() const override { return id; }
    QString cacheFolder() const override { return cache; }
    QString logFile() const override { return log; }

    QString host = QStringLiteral("CAJA1");
    QString id = QStringLiteral("5f0c2a9e7b3d4e61a8c90d1e2f3a4b5c");
    QString cache; // none: nothing kept between runs
    QString log; // none: no log to read
};

class FakeTouchInput : public TouchInput
{
public:
    bool hasTouchScreen() const override { return touchScreen; }

    bool touchScreen = false;
};

class FakeWindowVisibility : public WindowVisibility
{
public:
    void watch(QWindow& window, Listener listener) override;
    void forget(const QWindow* window) override;

    // Tells every watcher that its window now has this sight.
    void report(Sight sight);

    struct Watch
    {
        const QWindow* window;
        Listener listener;
    };
    QList<Watch> watched;
};

// One fake of each service, and the Platform aggregate over them.
struct FakePlatform
{
    FakeSingleInstance singleInstance;
    FakeProductInfo product;
    FakeRegionalSettings regionalSettings;
    FakeWindowSystem windows;
    FakeShell shell;
    FakeProcessLauncher processes;
    FakeClock clock;
    FakeScreen screen;
    FakeWorkstation workstation;
    FakeTouchInput touch;
    FakeWindowVisibility visibility;

    Platform platform();
};
