#pragma once

#include "db/ConnectionParams.h"
#include "db/QueryResult.h"
#include "X11Driver.h"
#include "XvfbServer.h"

#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class UiDesign;
class TestDatabase;

// One end-to-end scene: a private X server, and a demo shop in a temporary
// folder (a SQLite file, or a throwaway PostgreSQL database) that is also the
// program folder: the program of the chosen type is copied into it and the
// stand-in module is installed there under every module name, logging each
// start. The program is then started in it as a user would, and driven through
// the X server.
//
// Every wait is bounded. A failed step leaves a text that names what was
// awaited, the path of a screenshot and what the program wrote on standard
// error; the shop folder is then kept for inspection.
class Scenario
{
public:
    using Window = X11Driver::Window;

    Scenario(Backend backend, QString type);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Starts the X server and makes the shop. False with error() when not.
    bool prepare();
    QString error() const { return m_error; }

    const QString& type() const { return m_type; }
    QString folder() const { return m_dir.path(); }
    // The SQLite shop database (empty for PostgreSQL).
    QString baseFile() const;
    // The file of today's copy of the shop database in the program folder.
    QString copiaDiaria() const;
    QString odbcIniPath() const;
    // The shop database.
    const ConnectionParams& params() const { return m_params; }
    X11Driver& x() { return *m_x; }

    // Statements on the shop database, each through a short connection of its own.
    QueryResult lookUp(const QString& sql, const QVariantList& values = {});
    void run(const QString& sql, const QVariantList& values = {});
    // The terminal's row: the program creates the only one of the shop.
    QVariant terminalEmployee();

    // Starts one more copy of the program; its exit status is read with the process.
    QProcess& launchProgram();
    // Runs the program with a technician's command, as the technician would
    // on this workstation, and waits (a bounded time) for it to end.
    struct CommandOutput
    {
        int state = -1;
        QString text; // standard output
        QString errors;
    };
    CommandOutput runCommand(const QStringList& arguments) const;
    // The program's log on this workstation.
    QString logFile() const;
    // The copy started first.
    QProcess& program() { return *m_programs.front(); }
    // Waits until the process ends; false when it still runs after `ms`.
    bool waitForEnd(QProcess& process, int ms);

    // What the reading probe loaded into the program saw of a shown window.
    struct SeenWindow
    {
        qint64 pid = 0;
        Window id = 0;
        QString className; // e.g. "QMessageBox"
        QString name; // objectName, e.g. "frmPrincipal"
        QString title;
        QString text; // a message box's text
    };
    QList<SeenWindow> seenWindows() const;
    // The text that a label or button named `control` had when `window` was shown.
    QString controlText(Window window, const QString& control) const;

    // A window of the program's first copy, still on screen, for which
    // `condition` holds. Gives up early when the program has ended or has
    // said that a form is missing (see formMissing).
    std::optional<SeenWindow> waitForProgramWindow(const std::function<bool(const SeenWindow&)>& condition,
                                                   int ms);
    // The form with this object name ("frmContraseña", ...).
    std::optional<SeenWindow> waitForForm(const QString& name, int ms);
    // A message box with this title.
    std::optional<SeenWindow> waitForMessage(const QString& title, int ms);
    // Windows of the stand-in modules, by title.
    std::optional<Window> waitForWindowTitled(const QString& title, int ms);
    bool waitForNoWindowTitled(const QString& title, int ms);
    // The program's first copy reported that a form is not in this build.
    QString formMissing();
    // What the program's first copy wrote on standard error so far.
    QString programErrors() const;

    // Where the named button lay in `window` (window coordinates) when it was shown.
    std::optional<QRect> controlRect(Window window, const QString& control) const;
    // Clicks the centre of the named button where the program placed it.
    bool clickControl(Window window, const QString& control);

    // True while the window is on screen.
    bool visible(Window window) const;
    bool waitForClose(Window window, int ms);

    // Clicks the centre of a control of the form `diseño` shown in `window`.
    bool clickControl(Window window, const UiDesign& design, const QString& control);
    // Clicks a screen point of `window` after raising it.
    bool clickAt(Window window, QPoint point);

    // Lines logged by the stand-in modules: "<module>|<caption>|<data source>".
    QStringList startedModules() const;
    int timesStarted(const QString& module) const;

    // A screenshot of the whole screen in the shop folder; its path, or why none.
    QString screenshot(const QString& name);
    // The text of a failure: `what`, a screenshot, the program's standard error.
    // The shop folder is kept.
    QString failure(const QString& what);

private:
    QProcessEnvironment programEnvironment() const;
    QString programOfType() const;
    QString foreignLock() const;

    Backend m_backend;
    QString m_type;
    QTemporaryDir m_dir;
    XvfbServer m_xvfb;
    std::unique_ptr<X11Driver> m_x;
    std::unique_ptr<TestDatabase> m_database;
    ConnectionParams m_params;
    std::vector<std::unique_ptr<QProcess>> m_programs;
    QString m_error;
    int m_screenshots = 0;
};
