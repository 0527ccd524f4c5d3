#pragma once

#include "platform/Platform.h"

#include <QHash>
#include <QString>

class Connection;
class MessageService;

// Starts the suite's other executables and keeps the table navegacionventanas
// (identificador, nomwind), the suite windows open per terminal.
//
// Command line of a started suite executable:
//     <program> <caption> <data-source name>
// e.g. "modInventario.exe Stock Quorvex": the caption the module shows and the
// ODBC data source through which it opens the shop database. It is started from
// the program folder, which is also its working folder, and never waited for.
// No password is ever put on that command line, which every user of the
// machine can read: a module takes it from the data source.
class ModuleLauncher
{
public:
    virtual ~ModuleLauncher() = default;

    // Records the window `windowName` of this terminal in navegacionventanas,
    // unless that row is there already.
    virtual void RegisterWindow(Connection& connection, const QString& windowName, const QString& terminal)
        = 0;
    // Removes the terminal's rows whose window is no longer open, so that rows
    // left by modules that ended without removing theirs disappear. Rows of
    // other terminals are not touched.
    virtual void ReleaseTerminal(Connection& connection, const QString& terminal) = 0;
    // Starts `executable` (a file name without path) with the caption and
    // returns at once. Throws PlatformError naming the executable when it cannot
    // be started. The connection may be closed: the module opens its own.
    virtual void Start(const QString& executable, const QString& caption, Connection& connection) = 0;
    // What the menus and the forms shown over them use: like Start, but a module
    // that cannot be started is reported to the user (one message naming it) and
    // logged on standard error instead of ending the program. False when it did
    // not start.
    virtual bool StartFromMenu(const QString& executable, const QString& caption, Connection& connection) = 0;
    // Like StartFromMenu, but while the copy of `executable` that this launcher
    // started last still runs, nothing is started (and true is returned): a
    // module that works through a queue (the store receiver) never runs twice.
    virtual bool StartUnlessRunning(const QString& executable, const QString& caption, Connection& connection)
        = 0;
    // True while a top-level window titled exactly `title` is open.
    virtual bool IsWindowOpen(const QString& title) = 0;
};

// The launcher over the platform's process and window services.
class SuiteModuleLauncher : public ModuleLauncher
{
public:
    // `platform` holds references only; the services must outlive the launcher.
    SuiteModuleLauncher(const Platform& platform, QString dataSourceName, MessageService& messages);

    void RegisterWindow(Connection& connection, const QString& windowName, const QString& terminal) override;
    void ReleaseTerminal(Connection& connection, const QString& terminal) override;
    void Start(const QString& executable, const QString& caption, Connection& connection) override;
    bool StartFromMenu(const QString& executable, const QString& caption, Connection& connection) override;
    bool StartUnlessRunning(const QString& executable, const QString& caption,
                            Connection& connection) override;
    bool IsWindowOpen(const QString& title) override;

private:
    // Starts and returns the process id; throws PlatformError.
    qint64 start(const QString& executable, const QString& caption);
    // Reports a module that cannot be started; false.
    bool report(const QString& executable, const QString& error);

    Platform m_platform;
    QString m_dataSourceName;
    MessageService& m_messages;
    // The process last started by StartUnlessRunning, by executable.
    QHash<QString, qint64> m_latest;
};

// The rows of navegacionventanas, for the launcher and for suite modules that
// list their own window while it is open.
namespace WindowRegistry {

// Adds the row (terminal, window) unless it exists; true when it was added.
bool add(Connection& connection, const QString& terminal, const QString& window);
// Removes the rows (terminal, window).
void remove(Connection& connection, const QString& terminal, const QString& window);

} // namespace WindowRegistry
