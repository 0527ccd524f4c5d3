#pragma once

#include "components/ModuleLauncher.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>

// A module launcher for tests of the forms and the start-up: records every call
// and starts nothing. Windows are a plain set of open titles.
class FakeModuleLauncher : public ModuleLauncher
{
public:
    struct StartCall
    {
        QString executable;
        QString caption;
        bool fromMenu = false;
    };

    void RegisterWindow(Connection& connection, const QString& windowName, const QString& terminal) override;
    void ReleaseTerminal(Connection& connection, const QString& terminal) override;
    void Start(const QString& executable, const QString& caption, Connection& connection) override;
    bool StartFromMenu(const QString& executable, const QString& caption, Connection& connection) override;
    // StartFromMenu, unless the executable is in `running`; a start puts it there
    // when `keepRunning` is set.
    bool StartUnlessRunning(const QString& executable, const QString& caption,
                            Connection& connection) override;
    bool IsWindowOpen(const QString& title) override;

    // Successful starts, in order.
    QList<StartCall> started;
    // Executables (compared without regard to case) that cannot be started:
    // Start throws PlatformError, StartFromMenu returns false.
    QStringList missingExecutables;
    // Executables whose last start still runs (see StartUnlessRunning).
    QSet<QString> running;
    bool keepRunning = false;
    // Every StartFromMenu call that failed, by executable.
    QStringList menuFailures;
    // (window name, terminal) of each RegisterWindow call.
    QList<QPair<QString, QString>> registeredWindows;
    QStringList releasedTerminals;

    QSet<QString> openWindows;
    int windowQueries = 0;
    // Called before each IsWindowOpen answer (e.g. to close a window after some polls).
    std::function<void(const QString& title)> onWindowQuery;
};
