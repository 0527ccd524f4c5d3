// The real program, copied into a demo shop, started in a private X server and
// used the way a person does: clicks on the controls where the form shows them,
// typed passwords, Enter. A reading probe loaded into the program tells which
// form each window is and what its labels and message boxes say. The suite's
// modules are the stand-in module, which logs every start.

#include "FreePort.h"
#include "login/ui/PanelEmpleados.h"
#include "Scenario.h"
#include "TestDatabases.h"
#include "UiDesign.h"
#include "X11Driver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Longest wait for the program's first window: the start-up copies and upgrades the database.
constexpr int kStartWait = 90000;
// Longest wait for anything else to appear, close or end.
constexpr int kWait = 20000;

QString design(const QString& path)
{
    return QDir(QStringLiteral(PORTALYX_E2E_DESIGNS)).filePath(path);
}

// The screen rectangle of the employee tile at `index` (0 = first by posicion)
// of the login shown in `window`. The panel lays its tiles out in rows from
// its top left, sized by the form's scale factors.
QRect cardRect(const UiDesign& login, const QRect& window, int index)
{
    // The designed widget is named "panelEmpleados" (a member may not share its
    // class's name); the form gives it its real name when it loads.
    const QRect panel = login.rectangle(u"panelEmpleados"_s)
                            .value_or(login.rectangle(u"PanelEmpleados"_s).value_or(QRect()));
    const double fx = double(window.width()) / login.size().width();
    const double fy = double(window.height()) / login.size().height();
    const double width = PanelEmpleados::kCardWidth * fx;
    const double height = PanelEmpleados::kCardHeight * fy;
    const double x = panel.x() * fx + PanelEmpleados::kSpacing * fx * (index + 1) + width * index;
    const double y = panel.y() * fy + PanelEmpleados::kSpacing * fy;
    return QRect(window.x() + qRound(x), window.y() + qRound(y), qRound(width), qRound(height));
}

// Pixels of `area` whose colour is `color` (give or take antialiasing noise).
int pixelsOfColour(const QImage& image, const QRect& area, const QColor& color)
{
    int tally = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) <= 3 && qAbs(c.green() - color.green()) <= 3
                && qAbs(c.blue() - color.blue()) <= 3)
                ++tally;
        }
    }
    return tally;
}

} // namespace

// Waits for a form (by object name) or message box of the program; skips the
// test when the program says that the form is not in this build yet.
#define WAIT_FOR(var, scene, pause, what)                                                                    \
    const auto var = (scene).pause;                                                                          \
    if (!var) {                                                                                              \
        const QString missing = (scene).formMissing();                                                       \
        if (!missing.isEmpty())                                                                              \
            QSKIP(qPrintable(u"the program lacks a form: "_s + missing));                                    \
        QFAIL(qPrintable((scene).failure(what)));                                                            \
    }

#define CHECK_STEP(condition, scene, what)                                                                   \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            QFAIL(qPrintable((scene).failure(what)));                                                        \
    } while (false)

// The login of a fresh start, once its employee tiles are drawn.
#define WAIT_FOR_LOGIN(var, scene)                                                                           \
    WAIT_FOR(var, scene, waitForForm(u"frmContraseña"_s, kStartWait), u"no login"_s);                        \
    CHECK_STEP(tilesDrawn(scene, var->id), scene,                                                            \
               u"the employee tiles are not shown in order with their colours"_s)

class TestE2E : public QObject
{
    Q_OBJECT

private:
    QByteArray m_withoutXServer;
    const UiDesign m_login {design(u"login/ui/FrmContrasena.ui"_s)};
    const UiDesign m_menu {design(u"menu/ui/FrmPrincipal.ui"_s)};
    const UiDesign m_menuKMO {design(u"menu/ui/FrmPrincipalKMO.ui"_s)};
    const UiDesign m_notice {design(u"startup/ui/FrmAvisoConexion.ui"_s)};

    // The tiles of the login shown in `login`, in posicion order with the
    // employees' own colours: Lucía first, Marta third.
    bool tilesDrawn(Scenario& s, X11Driver::Window login);
    // Picks the employee tile at `index` and confirms `key` with Enter.
    bool enter(Scenario& s, X11Driver::Window login, int index, const QString& key);
    // Closes a message box with Enter.
    bool closeMessage(Scenario& s, X11Driver::Window box);
    // Gives a new window the keyboard, as a window manager does (the server has none).
    bool activate(Scenario& s, X11Driver::Window window);
    // A touch terminal: the installation settings ask for the login's pad.
    static bool touchTerminal(Scenario& s);
    // Clicks the pad's keys, one per character of `keys`, then the named `last` key.
    static bool pressKeys(Scenario& s, X11Driver::Window login, const QString& keys,
                          const QString& last = u"Aceptar"_s);
    // Adds an attribute line to the shop's data source "Quorvex".
    static bool addToDataSource(Scenario& s, const QString& line);

private Q_SLOTS:
    void initTestCase()
    {
        if (!XvfbServer::installed() || !X11Driver::installed()) {
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL("Xvfb and xdotool are required under CI");
            m_withoutXServer = "Xvfb or xdotool is not installed; the end-to-end tests need both";
        }
        for (const UiDesign* d : {&m_login, &m_menu, &m_menuKMO, &m_notice})
            QVERIFY2(d->error().isEmpty(), qPrintable(d->error()));
    }

    void init()
    {
        if (!m_withoutXServer.isEmpty())
            QSKIP(m_withoutXServer.constData());
    }

    // A wrong password, the right one, a module from the menu, and "Salir".
    void inputAndOutput_data() { TestBackends::addColumnAndRows(); }
    void inputAndOutput()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Scenario s(backend, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        s.launchProgram();
        WAIT_FOR_LOGIN(login, s);

        CHECK_STEP(enter(s, login->id, 0, u"9999"_s), s, u"cannot enter a password for Lucía"_s);
        WAIT_FOR(error, s, waitForMessage(u"Contraseña"_s, kWait), u"no message after a wrong password"_s);
        QCOMPARE(error->text, u"Clave de empleado incorrecta, por favor verifique su clave."_s);
        CHECK_STEP(closeMessage(s, error->id), s, u"the message did not close"_s);
        QVERIFY(s.visible(login->id));

        CHECK_STEP(enter(s, login->id, 0, u"1111"_s), s, u"cannot enter Lucía's password"_s);
        WAIT_FOR(menu, s, waitForForm(u"frmPrincipal"_s, kWait), u"no menu after the right password"_s);
        CHECK_STEP(activate(s, menu->id), s, u"cannot activate the menu"_s);
        CHECK_STEP(s.waitForClose(login->id, kWait), s, u"the login stayed open"_s);
        QCOMPARE(s.terminalEmployee().toInt(), 1);
        const QString terminal
            = s.lookUp(u"select terminal from opciones_terminal"_s).value(0, u"terminal"_s).toString();
        QCOMPARE(s.controlText(menu->id, u"lblUser"_s),
                 u"Terminal: "_s + terminal + u" - Usuario: Lucía M"_s);
        // The menu's first activation hands over to the updater.
        CHECK_STEP(s.waitForWindowTitled(u"modInstalaVersion"_s, kWait), s, u"the updater did not start"_s);

        CHECK_STEP(s.clickControl(menu->id, m_menu, u"lblStock"_s), s, u"cannot click Stock"_s);
        CHECK_STEP(
            waitUntil([&] { return s.startedModules().contains(u"modInventario|Stock|Quorvex"_s); }, kWait),
            s, u"modInventario was not started with the caption Stock"_s);
        CHECK_STEP(s.waitForWindowTitled(u"modInventario"_s, kWait), s, u"no modInventario window"_s);

        // "Salir": the module's window closes, the terminal is free, the update search starts.
        CHECK_STEP(s.clickControl(menu->id, m_menu, u"cmd_Salir"_s), s, u"cannot click Salir"_s);
        CHECK_STEP(s.waitForEnd(s.program(), kWait), s, u"the program did not end after Salir"_s);
        QCOMPARE(s.program().exitStatus(), QProcess::NormalExit);
        QCOMPARE(s.program().exitCode(), 0);
        CHECK_STEP(s.waitForNoWindowTitled(u"modInventario"_s, kWait), s, u"modInventario's window stayed"_s);
        QCOMPARE(s.terminalEmployee().toInt(), -1);
        // The update search was started last; it logs its start once it runs.
        CHECK_STEP(waitUntil([&] { return s.timesStarted(u"modBuscaVersiones"_s) > 0; }, kWait), s,
                   u"the update search was not started"_s);
        QCOMPARE(s.timesStarted(u"modBuscaVersiones"_s), 1);
        QCOMPARE(s.timesStarted(u"modInventario"_s), 1);
    }

    // A module that is not installed: its entry says which program is missing,
    // the menu stays and goes on working, and "Salir" later ends as usual.
    // The day is on record, without a password, and --estado shows it.
    void moduleMissing()
    {
        Scenario s(Backend::SQLite, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        QVERIFY(QFile::remove(QDir(s.folder()).filePath(u"modInventario.exe"_s)));
        // A password in the data source, which the start reads.
        const QString sourceSecret = u"Zx9-clave-del-origen"_s;
        QVERIFY(addToDataSource(s, u"PWD = "_s + sourceSecret));
        s.launchProgram();
        WAIT_FOR_LOGIN(login, s);
        CHECK_STEP(enter(s, login->id, 0, u"9876"_s), s, u"cannot enter a password for Lucía"_s);
        WAIT_FOR(error, s, waitForMessage(u"Contraseña"_s, kWait), u"no message after a wrong password"_s);
        CHECK_STEP(closeMessage(s, error->id), s, u"the message did not close"_s);
        CHECK_STEP(enter(s, login->id, 0, u"1111"_s), s, u"cannot enter Lucía's password"_s);
        WAIT_FOR(menu, s, waitForForm(u"frmPrincipal"_s, kWait), u"no menu after the right password"_s);
        CHECK_STEP(activate(s, menu->id), s, u"cannot activate the menu"_s);

        CHECK_STEP(s.clickControl(menu->id, m_menu, u"lblStock"_s), s, u"cannot click Stock"_s);
        WAIT_FOR(notice, s, waitForMessage(u"Portalyx"_s, kWait), u"no message for the missing module"_s);
        QVERIFY2(notice->text.startsWith(u"No se ha podido iniciar el programa modInventario.exe."_s),
                 qPrintable(notice->text));
        CHECK_STEP(closeMessage(s, notice->id), s, u"the message did not close"_s);
        QCOMPARE(s.program().state(), QProcess::Running);
        QVERIFY(s.visible(menu->id));
        QVERIFY(s.programErrors().contains(u"modInventario.exe"_s));

        CHECK_STEP(activate(s, menu->id), s, u"cannot activate the menu again"_s);
        CHECK_STEP(s.clickControl(menu->id, m_menu, u"lblListados"_s), s, u"cannot click Listados"_s);
        CHECK_STEP(waitUntil([&] { return s.timesStarted(u"modInformes"_s) > 0; }, kWait), s,
                   u"the menu did not start another module after the message"_s);

        CHECK_STEP(s.clickControl(menu->id, m_menu, u"cmd_Salir"_s), s, u"cannot click Salir"_s);
        CHECK_STEP(s.waitForEnd(s.program(), kWait), s, u"the program did not end after Salir"_s);
        QCOMPARE(s.program().exitStatus(), QProcess::NormalExit);
        QCOMPARE(s.program().exitCode(), 0);
        QCOMPARE(s.terminalEmployee().toInt(), -1);

        // The log has the start, the data source with its password hidden,
        // the logins by employee code, the module that did not start and the
        // exit; no line carries a password.
        QFile logFile(s.logFile());
        QVERIFY2(logFile.open(QIODevice::ReadOnly), qPrintable(s.logFile()));
        const QStringList lines = QString::fromUtf8(logFile.readAll()).split(u'\n', Qt::SkipEmptyParts);
        const auto logged = [&lines](const QString& text) {
            return std::any_of(lines.cbegin(), lines.cend(),
                               [&text](const QString& l) { return l.contains(text); });
        };
        QVERIFY2(logged(u"info"_s) && logged(u"portalyx.startup: Inicio: Portalyx "_s),
                 qPrintable(lines.join(u'\n')));
        QVERIFY(logged(u"pwd=********"_s));
        QVERIFY(logged(u"warning"_s) && logged(u"Módulo modInventario.exe no iniciado"_s));
        QVERIFY(logged(u"Contraseña incorrecta (empleado 1)"_s));
        QVERIFY(logged(u"Entrada: empleado 1"_s));
        QVERIFY(logged(u"Salida del programa desde el menú"_s));
        for (const QString& line : lines) {
            const QString message = line.section(u' ', 4); // past the time, level and process
            QVERIFY2(!message.contains(sourceSecret) && !message.contains(u"1111"_s)
                         && !message.contains(u"9876"_s),
                     qPrintable(line));
        }

        // --estado lists the workstation, today's copy and that warning.
        const QString terminal = s.lookUp(u"select identificador from opciones_terminal"_s)
                                     .value(0, u"identificador"_s)
                                     .toString();
        const Scenario::CommandOutput status = s.runCommand({u"--estado"_s});
        QVERIFY2(status.state == 0, qPrintable(status.text + status.errors));
        QVERIFY2(status.text.contains(u" «"_s + terminal + u"»: versión "_s), qPrintable(status.text));
        QVERIFY(status.text.contains(u"nadie, o modo director"_s));
        QVERIFY(status.text.contains(u"Se abre: sí"_s));
        QVERIFY(status.text.contains(u", hoy)"_s));
        QVERIFY(status.text.contains(u"Módulo modInventario.exe no iniciado"_s));
        QVERIFY(status.text.contains(u"Estado: todo en orden"_s));

        // --estado --json carries the same.
        const Scenario::CommandOutput json = s.runCommand({u"--estado"_s, u"--json"_s});
        QCOMPARE(json.state, 0);
        QJsonParseError parseError;
        const QJsonObject report = QJsonDocument::fromJson(json.text.toUtf8(), &parseError).object();
        QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(json.text));
        QCOMPARE(report.value(u"estado"_s).toInt(-1), 0);
        QCOMPARE(report.value(u"base_de_datos"_s).toObject().value(u"se_abre"_s).toBool(), true);
        const QJsonArray workstations = report.value(u"puestos"_s).toArray();
        QCOMPARE(workstations.size(), 1);
        QCOMPARE(workstations.at(0).toObject().value(u"identificador"_s).toString(), terminal);
        QCOMPARE(workstations.at(0).toObject().value(u"version_anterior"_s).toBool(true), false);
        const QJsonArray copies = report.value(u"copias"_s).toArray();
        QVERIFY(std::any_of(copies.begin(), copies.end(), [](const QJsonValue& c) {
            return c.toObject().value(u"dias"_s).toInt(-1) == 0;
        }));
        const QJsonArray problems = report.value(u"avisos_recientes"_s).toArray();
        QVERIFY(std::any_of(problems.begin(), problems.end(), [](const QJsonValue& p) {
            return p.toString().contains(u"Módulo modInventario.exe no iniciado"_s);
        }));
    }

    // Javier has no password and no grant for the stock module.
    void withoutPermission_data() { TestBackends::addColumnAndRows(); }
    void withoutPermission()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Scenario s(backend, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        s.launchProgram();
        WAIT_FOR_LOGIN(login, s);

        CHECK_STEP(enter(s, login->id, 3, QString()), s, u"cannot choose Javier"_s);
        WAIT_FOR(menu, s, waitForForm(u"frmPrincipal"_s, kWait), u"no menu after an empty password"_s);
        CHECK_STEP(activate(s, menu->id), s, u"cannot activate the menu"_s);
        QCOMPARE(s.terminalEmployee().toInt(), 4);
        CHECK_STEP(s.waitForWindowTitled(u"modInstalaVersion"_s, kWait), s, u"the updater did not start"_s);

        // The picture button stays clickable while its caption button is disabled.
        CHECK_STEP(s.clickControl(menu->id, m_menu, u"cmd_Stock"_s), s, u"cannot click the stock picture"_s);
        WAIT_FOR(rejection, s, waitForMessage(u"Permiso denegado"_s, kWait), u"no refusal message"_s);
        const QString user = s.controlText(menu->id, u"lblUser"_s);
        QVERIFY2(user.endsWith(u" - Usuario: Javier L"_s), qPrintable(user));
        QCOMPARE(rejection->text, u"El "_s + user + u" no tiene permisos para entrar en este modulo"_s);
        CHECK_STEP(closeMessage(s, rejection->id), s, u"the message did not close"_s);
        CHECK_STEP(!waitUntil([&] { return s.timesStarted(u"modInventario"_s) > 0; }, 1500), s,
                   u"the stock module started although it was refused"_s);
        QVERIFY(s.x().windowsTitled(u"modInventario"_s).isEmpty());
    }

    // The PostgreSQL server goes away while the menu is open: a session ended
    // by the server and a restart go unnoticed by the user; with the server
    // down a click says once that the database cannot be reached, the menu
    // stays, and the same click works once the server is back. The server is
    // one of this test's own.
    void serverAwayAndBack()
    {
        PORTALYX_REQUIRE_POSTGRES();
        QTemporaryDir folder;
        const QString port = QString::number(freePort());
        QVERIFY(port != u"0"_s);
        const QString script = QStringLiteral(PORTALYX_E2E_POSTGRES_SH);
        const auto server = [&](const QString& action) {
            return QProcess::execute(u"bash"_s, {script, action, folder.path(), port}) == 0;
        };
        QVERIFY(server(u"start"_s));
        const auto stop = qScopeGuard([&] { server(u"stop"_s); });
        const QByteArray previousPort = qgetenv("PORTALYX_TEST_PGPORT");
        const auto restorePort = qScopeGuard([&] { qputenv("PORTALYX_TEST_PGPORT", previousPort); });
        qputenv("PORTALYX_TEST_PGPORT", port.toUtf8());

        Scenario s(Backend::PostgreSQL, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        s.launchProgram();
        WAIT_FOR_LOGIN(login, s);
        CHECK_STEP(enter(s, login->id, 3, QString()), s, u"cannot choose Javier"_s);
        WAIT_FOR(menu, s, waitForForm(u"frmPrincipal"_s, kWait), u"no menu after an empty password"_s);
        CHECK_STEP(activate(s, menu->id), s, u"cannot activate the menu"_s);
        CHECK_STEP(s.waitForWindowTitled(u"modInstalaVersion"_s, kWait), s, u"the updater did not start"_s);
        const auto boxes = [&] {
            int shown = 0;
            for (const Scenario::SeenWindow& v : s.seenWindows())
                shown += v.className == u"QMessageBox"_s ? 1 : 0;
            return shown;
        };
        // "Acerca de..." is open to every employee and deletes a hand-over row first.
        const auto aboutStarts = [&](int times) {
            return s.clickControl(menu->id, m_menu, u"cmd_Acercade"_s)
                && waitUntil([&] { return s.timesStarted(u"modInformacion"_s) == times; }, kWait);
        };

        s.run(u"select pg_terminate_backend(pid) from pg_stat_activity"
              " where datname = current_database() and pid <> pg_backend_pid()"_s);
        CHECK_STEP(aboutStarts(1), s, u"no module after the session was ended"_s);
        QVERIFY(server(u"stop"_s) && server(u"start"_s));
        CHECK_STEP(aboutStarts(2), s, u"no module after the server restarted"_s);
        QCOMPARE(boxes(), 0);

        QVERIFY(server(u"stop"_s));
        CHECK_STEP(s.clickControl(menu->id, m_menu, u"cmd_Acercade"_s), s,
                   u"cannot click the about picture"_s);
        WAIT_FOR(box, s, waitForMessage(u"Portalyx"_s, kWait), u"no message with the server down"_s);
        QVERIFY2(box->text.startsWith(u"No se puede conectar ahora con la base de datos de la tienda."_s),
                 qPrintable(box->text));
        CHECK_STEP(closeMessage(s, box->id), s, u"the message did not close"_s);
        QCOMPARE(boxes(), 1);
        QCOMPARE(s.program().state(), QProcess::Running);
        QVERIFY(s.visible(menu->id));
        QCOMPARE(s.timesStarted(u"modInformacion"_s), 2);

        QVERIFY(server(u"start"_s));
        CHECK_STEP(activate(s, menu->id), s, u"cannot activate the menu again"_s);
        CHECK_STEP(aboutStarts(3), s, u"no module once the server was back"_s);
        CHECK_STEP(s.clickControl(menu->id, m_menu, u"cmd_Salir"_s), s, u"cannot click Salir"_s);
        CHECK_STEP(s.waitForEnd(s.program(), kWait), s, u"the program did not end after Salir"_s);
        QCOMPARE(s.program().exitCode(), 0);
        QCOMPARE(s.terminalEmployee().toInt(), -1);
        QCOMPARE(boxes(), 1);
    }

    // SQLite: the shop's file out of reach for a while, then a statement that
    // fails. Each click shows its message, the menu stays and goes on working.
    void sqliteFaults()
    {
        Scenario s(Backend::SQLite, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        s.launchProgram();
        WAIT_FOR_LOGIN(login, s);
        CHECK_STEP(enter(s, login->id, 3, QString()), s, u"cannot choose Javier"_s);
        WAIT_FOR(menu, s, waitForForm(u"frmPrincipal"_s, kWait), u"no menu after an empty password"_s);
        CHECK_STEP(activate(s, menu->id), s, u"cannot activate the menu"_s);
        CHECK_STEP(s.waitForWindowTitled(u"modInstalaVersion"_s, kWait), s, u"the updater did not start"_s);

        const QString away = s.baseFile() + u".fuera"_s;
        QVERIFY(QFile::rename(s.baseFile(), away));
        CHECK_STEP(s.clickControl(menu->id, m_menu, u"cmd_Acercade"_s), s,
                   u"cannot click the about picture"_s);
        WAIT_FOR(gone, s, waitForMessage(u"Portalyx"_s, kWait), u"no message with the file away"_s);
        QVERIFY2(gone->text.startsWith(u"No se puede conectar ahora con la base de datos de la tienda."_s),
                 qPrintable(gone->text));
        CHECK_STEP(closeMessage(s, gone->id), s, u"the message did not close"_s);
        QCOMPARE(s.timesStarted(u"modInformacion"_s), 0);

        QVERIFY(QFile::rename(away, s.baseFile()));
        CHECK_STEP(activate(s, menu->id), s, u"cannot activate the menu again"_s);
        CHECK_STEP(s.clickControl(menu->id, m_menu, u"cmd_Acercade"_s), s,
                   u"cannot click the about picture"_s);
        CHECK_STEP(waitUntil([&] { return s.timesStarted(u"modInformacion"_s) == 1; }, kWait), s,
                   u"no module once the file was back"_s);

        // A statement that fails: its message, and the menu stays.
        s.run(u"drop table pasardatos"_s);
        CHECK_STEP(activate(s, menu->id), s, u"cannot activate the menu again"_s);
        CHECK_STEP(s.clickControl(menu->id, m_menu, u"cmd_Acercade"_s), s,
                   u"cannot click the about picture"_s);
        WAIT_FOR(failed, s,
                 waitForProgramWindow(
                     [&](const Scenario::SeenWindow& v) {
                         return v.className == u"QMessageBox"_s && v.id != gone->id;
                     },
                     kWait),
                 u"no message after a failed statement"_s);
        QVERIFY2(
            failed->text.startsWith(u"Error en la base de datos: falta una tabla en la base de datos."_s),
            qPrintable(failed->text));
        CHECK_STEP(closeMessage(s, failed->id), s, u"the message did not close"_s);
        QCOMPARE(s.program().state(), QProcess::Running);
        QVERIFY(s.visible(menu->id));
        QCOMPARE(s.timesStarted(u"modInformacion"_s), 1);

        CHECK_STEP(activate(s, menu->id), s, u"cannot activate the menu again"_s);
        CHECK_STEP(s.clickControl(menu->id, m_menu, u"lblListados"_s), s, u"cannot click Listados"_s);
        CHECK_STEP(waitUntil([&] { return s.timesStarted(u"modInformes"_s) > 0; }, kWait), s,
                   u"the menu did not start another module after the message"_s);
        CHECK_STEP(s.clickControl(menu->id, m_menu, u"cmd_Salir"_s), s, u"cannot click Salir"_s);
        CHECK_STEP(s.waitForEnd(s.program(), kWait), s, u"the program did not end after Salir"_s);
        QCOMPARE(s.program().exitCode(), 0);
        QCOMPARE(s.terminalEmployee().toInt(), -1);
    }

    // A second launch while the program runs ends at once without opening the database.
    void secondCopy_data() { TestBackends::addColumnAndRows(); }
    void secondCopy()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Scenario s(backend, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        s.launchProgram();
        WAIT_FOR_LOGIN(login, s);

        // What a start touches first: the daily copy (both engines), the database file, the splash.
        const QFileInfo copy(s.copiaDiaria());
        const QFileInfo base(s.baseFile());
        QCOMPARE(s.timesStarted(u"modPortada"_s), 1);

        QProcess& secondOne = s.launchProgram();
        CHECK_STEP(s.waitForEnd(secondOne, kWait), s, u"the second copy did not end"_s);
        QCOMPARE(secondOne.exitStatus(), QProcess::NormalExit);
        QCOMPARE(secondOne.exitCode(), 0);

        QCOMPARE(s.program().state(), QProcess::Running);
        QVERIFY(s.visible(login->id));
        QCOMPARE(s.timesStarted(u"modPortada"_s), 1);
        const QFileInfo copyAfter(s.copiaDiaria());
        QCOMPARE(copyAfter.exists(), copy.exists());
        QCOMPARE(copyAfter.lastModified(), copy.lastModified());
        if (backend == Backend::SQLite) {
            QVERIFY(copy.exists());
            const QFileInfo databaseAfter(s.baseFile());
            QCOMPARE(databaseAfter.lastModified(), base.lastModified());
            QCOMPARE(databaseAfter.size(), base.size());
        }
    }

    // The data source names a file that is gone (a share out of reach) while
    // the program folder holds the type's database: the connection notice, and
    // the entry stays as it is, so the shop's database is found again once the
    // share is back.
    void dataSourceKept()
    {
        Scenario s(Backend::SQLite, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        QFile odbc(s.odbcIniPath());
        QVERIFY(odbc.open(QIODevice::ReadOnly));
        QString content = QString::fromUtf8(odbc.readAll());
        odbc.close();
        QVERIFY(content.contains(s.baseFile()));
        const QString other = QDir(s.folder()).filePath(u"compartida/PELUQUERIA.db"_s);
        content.replace(s.baseFile(), other);
        QVERIFY(odbc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        odbc.write(content.toUtf8());
        odbc.close();

        s.launchProgram();
        WAIT_FOR(notice, s, waitForForm(u"frmAvisoConexion"_s, kStartWait), u"no connection notice"_s);
        CHECK_STEP(s.clickControl(notice->id, m_notice, u"Command3"_s), s,
                   u"cannot click the notice's exit"_s);
        CHECK_STEP(s.waitForEnd(s.program(), kWait), s, u"the notice's exit did not end the program"_s);
        QVERIFY(odbc.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(odbc.readAll()), content);
        QVERIFY(!QFile::exists(other));
    }

    // No database to reach: the connection notice, whose exit button ends the
    // program. A SQLite file that is there but is no database stays as it is.
    void connectionNotice_data() { TestBackends::addColumnAndRows(); }
    void connectionNotice()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Scenario s(backend, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        const QByteArray damaged = QByteArray("SQLite format 3") + QByteArray(4000, '\x5a');
        if (backend == Backend::SQLite) {
            for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s})
                QFile::remove(s.baseFile() + suffix);
            QFile file(s.baseFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        } else {
            // A database that does not exist; the repair then names a SQLite file
            // that the program folder does not have either.
            QFile odbc(s.odbcIniPath());
            QVERIFY(odbc.open(QIODevice::ReadOnly));
            QString content = QString::fromUtf8(odbc.readAll());
            odbc.close();
            const QRegularExpression base(u"^(Database\\s*=\\s*)"_s
                                              + QRegularExpression::escape(s.params().database) + u"$"_s,
                                          QRegularExpression::MultilineOption);
            QVERIFY(content.contains(base));
            content.replace(base, u"\\1"_s + s.params().database + u"_ninguna"_s);
            QVERIFY(odbc.open(QIODevice::WriteOnly | QIODevice::Truncate));
            odbc.write(content.toUtf8());
            odbc.close();
        }

        s.launchProgram();
        WAIT_FOR(notice, s, waitForForm(u"frmAvisoConexion"_s, kStartWait), u"no connection notice"_s);
        QCOMPARE(notice->title, u"Aviso de Conexion"_s);
        CHECK_STEP(s.clickControl(notice->id, m_notice, u"Command3"_s), s,
                   u"cannot click the notice's exit"_s);
        CHECK_STEP(s.waitForEnd(s.program(), kWait), s, u"the notice's exit did not end the program"_s);
        QCOMPARE(s.program().exitStatus(), QProcess::NormalExit);
        QCOMPARE(s.program().exitCode(), 0);
        if (backend == Backend::SQLite) {
            QFile file(s.baseFile());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), damaged);
        }
        QCOMPARE(s.timesStarted(u"modPortada"_s), 0);
    }

    // KMO without the password at start: its own menu opens directly.
    void kmoWithoutPassword_data() { TestBackends::addColumnAndRows(); }
    void kmoWithoutPassword()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Scenario s(backend, u"KMO"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        s.run(u"update opciones set pedircontraseña = ?"_s, {false});

        s.launchProgram();
        WAIT_FOR(menu, s, waitForForm(u"frmPrincipalKMO"_s, kStartWait), u"no frmPrincipalKMO"_s);
        CHECK_STEP(activate(s, menu->id), s, u"cannot activate the menu"_s);
        for (const Scenario::SeenWindow& v : s.seenWindows())
            QVERIFY2(!v.name.startsWith(u"frmContraseña"_s), "a login was shown");
        QVERIFY2(s.controlText(menu->id, u"lblUser"_s).startsWith(u"Apertura: "_s),
                 qPrintable(s.controlText(menu->id, u"lblUser"_s)));
        CHECK_STEP(s.waitForWindowTitled(u"modInstalaVersion"_s, kWait), s, u"the updater did not start"_s);
        // The stock entry where frmPrincipalKMO shows it; the terminal works in director mode.
        CHECK_STEP(s.clickControl(menu->id, m_menuKMO, u"lblStock"_s), s, u"cannot click Stock"_s);
        CHECK_STEP(
            waitUntil([&] { return s.startedModules().contains(u"modInventario|Stock|Quorvex"_s); }, kWait),
            s, u"the stock entry did not start modInventario"_s);
        QCOMPARE(s.program().state(), QProcess::Running);
    }

    // A touch terminal without a keyboard: a wrong code and then Lucía's
    // 1111 typed with the mouse on the login's pad; the menu opens for her.
    void touchPadLogin()
    {
        Scenario s(Backend::SQLite, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        QVERIFY(touchTerminal(s));
        s.launchProgram();
        WAIT_FOR_LOGIN(login, s);
        CHECK_STEP(s.clickAt(login->id, cardRect(m_login, s.x().geometry(login->id), 0).center()), s,
                   u"cannot pick Lucía"_s);
        CHECK_STEP(pressKeys(s, login->id, u"98"_s), s, u"cannot press the pad's keys"_s);
        WAIT_FOR(error, s, waitForMessage(u"Contraseña"_s, kWait), u"no message after a wrong code"_s);
        CHECK_STEP(closeMessage(s, error->id), s, u"the message did not close"_s);
        // The wrong code stays in the box: "Borrar" twice, then the right one.
        CHECK_STEP(pressKeys(s, login->id, QString(), u"Borrar"_s)
                       && pressKeys(s, login->id, QString(), u"Borrar"_s)
                       && pressKeys(s, login->id, u"1111"_s),
                   s, u"cannot press the pad's keys"_s);
        WAIT_FOR(menu, s, waitForForm(u"frmPrincipal"_s, kWait), u"no menu after the code on the pad"_s);
        CHECK_STEP(s.waitForClose(login->id, kWait), s, u"the login stayed open"_s);
        QCOMPARE(s.terminalEmployee().toInt(), 1);
        QVERIFY2(s.controlText(menu->id, u"lblUser"_s).endsWith(u" - Usuario: Lucía M"_s),
                 qPrintable(s.controlText(menu->id, u"lblUser"_s)));
    }

    // Three wrong codes on the pad, across a change to director mode, end the
    // program as three typed ones do; the terminal's row stays as it was.
    void touchPadThreeWrongCodes()
    {
        Scenario s(Backend::SQLite, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        QVERIFY(touchTerminal(s));
        s.launchProgram();
        WAIT_FOR_LOGIN(login, s);
        const QVariant before = s.terminalEmployee();
        CHECK_STEP(s.clickAt(login->id, cardRect(m_login, s.x().geometry(login->id), 0).center()), s,
                   u"cannot pick Lucía"_s);
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (attempt == 1)
                CHECK_STEP(s.clickControl(login->id, u"cmdAdministrador"_s), s, u"cannot click director"_s);
            CHECK_STEP(pressKeys(s, login->id, u"5"_s), s, u"cannot press the pad's keys"_s);
            WAIT_FOR(error, s, waitForMessage(u"Contraseña"_s, kWait), u"no message after a wrong code"_s);
            CHECK_STEP(closeMessage(s, error->id), s, u"the message did not close"_s);
        }
        CHECK_STEP(pressKeys(s, login->id, u"5"_s), s, u"cannot press the pad's keys"_s);
        CHECK_STEP(s.waitForEnd(s.program(), kWait), s, u"the third wrong code did not end the program"_s);
        QCOMPARE(s.program().exitStatus(), QProcess::NormalExit);
        QCOMPARE(s.program().exitCode(), 0);
        QCOMPARE(s.terminalEmployee(), before);
    }

    // Director mode with the director's code on the pad.
    void touchPadDirector()
    {
        Scenario s(Backend::SQLite, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        QVERIFY(touchTerminal(s));
        s.launchProgram();
        WAIT_FOR_LOGIN(login, s);
        // Lucía picked and a 7 typed, then the director button: its code goes into an empty box.
        CHECK_STEP(s.clickAt(login->id, cardRect(m_login, s.x().geometry(login->id), 0).center()), s,
                   u"cannot pick Lucía"_s);
        CHECK_STEP(pressKeys(s, login->id, QString(), u"7"_s), s, u"cannot press the pad's keys"_s);
        CHECK_STEP(s.clickControl(login->id, u"cmdAdministrador"_s), s, u"cannot click director"_s);
        CHECK_STEP(pressKeys(s, login->id, u"0000"_s), s, u"cannot press the pad's keys"_s);
        WAIT_FOR(menu, s, waitForForm(u"frmPrincipal"_s, kWait), u"no menu in director mode"_s);
        QCOMPARE(s.terminalEmployee().toInt(), -1);
        QVERIFY2(s.controlText(menu->id, u"lblUser"_s).endsWith(u" - Usuario: Director"_s),
                 qPrintable(s.controlText(menu->id, u"lblUser"_s)));
    }
};

bool TestE2E::touchTerminal(Scenario& s)
{
    QFile ini(QDir(s.folder()).filePath(u"quorvex.ini"_s));
    return ini.open(QIODevice::WriteOnly) && ini.write("[Puesto]\nTeclado=tactil\n") > 0;
}

bool TestE2E::pressKeys(Scenario& s, X11Driver::Window login, const QString& keys, const QString& last)
{
    for (const QChar key : keys) {
        if (!s.clickControl(login, u"cmdTecla"_s + key))
            return false;
    }
    return s.clickControl(login, u"cmdTecla"_s + last);
}

bool TestE2E::tilesDrawn(Scenario& s, X11Driver::Window login)
{
    const QColor lucia(0xd8, 0x4a, 0x7b);
    const QColor marta(0x2e, 0x7d, 0x32);
    return waitUntil(
        [&] {
            const QRect rect = s.x().geometry(login);
            const QImage screen(s.screenshot(u"login"_s));
            const QRect first = cardRect(m_login, rect, 0);
            const QRect third = cardRect(m_login, rect, 2);
            return pixelsOfColour(screen, first, lucia) > 100 && pixelsOfColour(screen, third, marta) > 100
                && pixelsOfColour(screen, third, lucia) == 0;
        },
        kWait);
}

bool TestE2E::enter(Scenario& s, X11Driver::Window login, int index, const QString& key)
{
    const QRect card = cardRect(m_login, s.x().geometry(login), index);
    return s.clickAt(login, card.center()) && s.x().focus(login) && (key.isEmpty() || s.x().type(key))
        && s.x().key(u"Return"_s);
}

bool TestE2E::closeMessage(Scenario& s, X11Driver::Window box)
{
    return s.x().focus(box) && s.x().key(u"Return"_s) && s.waitForClose(box, kWait);
}

bool TestE2E::addToDataSource(Scenario& s, const QString& line)
{
    QFile file(s.odbcIniPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const qsizetype section = text.indexOf(u"[Quorvex]\n"_s);
    if (section < 0 || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    text.insert(section + 10, line + u'\n');
    return file.write(text.toUtf8()) > 0;
}

bool TestE2E::activate(Scenario& s, X11Driver::Window window)
{
    return s.x().raise(window) && s.x().focus(window);
}

QTEST_GUILESS_MAIN(TestE2E)
#include "tst_e2e.moc"
