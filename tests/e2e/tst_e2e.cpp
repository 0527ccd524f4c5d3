// The real program, copied into a demo shop, started in a private X server and
// used the way a person does: clicks on the controls where the form shows them,
// typed passwords, Enter. A reading probe loaded into the program tells which
// form each window is and what its labels and message boxes say. The suite's
// modules are the stand-in module, which logs every start.

#include "login/ui/PanelEmpleados.h"
#include "Scenario.h"
#include "TestDatabases.h"
#include "UiDesign.h"
#include "X11Driver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Longest wait for the program's first window: the start-up copies and upgrades the database.
constexpr int kStartWait = 90000;
// Longest wait for anything else to appear, close or end.
constexpr int kWait = 20000;

QString diseno(const QString& ruta)
{
    return QDir(QStringLiteral(PORTALYX_E2E_DISENOS)).filePath(ruta);
}

// The screen rectangle of the employee tile at `indice` (0 = first by posicion)
// of the login shown in `ventana`. The panel lays its tiles out in rows from
// its top left, sized by the form's scale factors.
QRect rectanguloFicha(const UiDesign& login, const QRect& ventana, int indice)
{
    // The designed widget is named "panelEmpleados" (a member may not share its
    // class's name); the form gives it its real name when it loads.
    const QRect panel = login.rectangulo(u"panelEmpleados"_s)
                            .value_or(login.rectangulo(u"PanelEmpleados"_s).value_or(QRect()));
    const double fx = double(ventana.width()) / login.tamano().width();
    const double fy = double(ventana.height()) / login.tamano().height();
    const double ancho = PanelEmpleados::kCardWidth * fx;
    const double alto = PanelEmpleados::kCardHeight * fy;
    const double x = panel.x() * fx + PanelEmpleados::kSpacing * fx * (indice + 1) + ancho * indice;
    const double y = panel.y() * fy + PanelEmpleados::kSpacing * fy;
    return QRect(ventana.x() + qRound(x), ventana.y() + qRound(y), qRound(ancho), qRound(alto));
}

// Pixels of `zona` whose colour is `color` (give or take antialiasing noise).
int pixelesDeColor(const QImage& imagen, const QRect& zona, const QColor& color)
{
    int cuenta = 0;
    const QRect dentro = zona.intersected(imagen.rect());
    for (int y = dentro.top(); y <= dentro.bottom(); ++y) {
        for (int x = dentro.left(); x <= dentro.right(); ++x) {
            const QColor c = imagen.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) <= 3 && qAbs(c.green() - color.green()) <= 3
                && qAbs(c.blue() - color.blue()) <= 3)
                ++cuenta;
        }
    }
    return cuenta;
}

// A TCP port of 127.0.0.1 that nothing listens on now (0 when none could be had).
int puertoLibre()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in direccion {};
    direccion.sin_family = AF_INET;
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof direccion;
    int puerto = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&direccion), &largo) == 0)
        puerto = ntohs(direccion.sin_port);
    ::close(s);
    return puerto;
}

} // namespace

// Waits for a form (by object name) or message box of the program; skips the
// test when the program says that the form is not in this build yet.
#define ESPERAR(var, escena, espera, que)                                                                    \
    const auto var = (escena).espera;                                                                        \
    if (!var) {                                                                                              \
        const QString ausente = (escena).formMissing();                                                      \
        if (!ausente.isEmpty())                                                                              \
            QSKIP(qPrintable(u"the program lacks a form: "_s + ausente));                                    \
        QFAIL(qPrintable((escena).fallo(que)));                                                              \
    }

#define PASO(condicion, escena, que)                                                                         \
    do {                                                                                                     \
        if (!(condicion))                                                                                    \
            QFAIL(qPrintable((escena).fallo(que)));                                                          \
    } while (false)

// The login of a fresh start, once its employee tiles are drawn.
#define ESPERAR_LOGIN(var, escena)                                                                           \
    ESPERAR(var, escena, waitForForm(u"frmContraseña"_s, kStartWait), u"no login"_s);                        \
    PASO(fichasDibujadas(escena, var->id), escena,                                                           \
         u"the employee tiles are not shown in order with their colours"_s)

class TestE2E : public QObject
{
    Q_OBJECT

private:
    QByteArray m_withoutXServer;
    const UiDesign m_login {diseno(u"login/ui/FrmContrasena.ui"_s)};
    const UiDesign m_menu {diseno(u"menu/ui/FrmPrincipal.ui"_s)};
    const UiDesign m_menuKMO {diseno(u"menu/ui/FrmPrincipalKMO.ui"_s)};
    const UiDesign m_notice {diseno(u"startup/ui/FrmAvisoConexion.ui"_s)};

    // The tiles of the login shown in `login`, in posicion order with the
    // employees' own colours: Lucía first, Marta third.
    bool fichasDibujadas(Scenario& s, X11Driver::Window login);
    // Picks the employee tile at `indice` and confirms `clave` with Enter.
    bool entrar(Scenario& s, X11Driver::Window login, int indice, const QString& clave);
    // Closes a message box with Enter.
    bool cerrarMensaje(Scenario& s, X11Driver::Window caja);
    // Gives a new window the keyboard, as a window manager does (the server has none).
    bool activar(Scenario& s, X11Driver::Window ventana);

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
    void entradaYSalida_data() { TestBackends::addColumnAndRows(); }
    void entradaYSalida()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Scenario s(backend, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        s.launchProgram();
        ESPERAR_LOGIN(login, s);

        PASO(entrar(s, login->id, 0, u"9999"_s), s, u"cannot enter a password for Lucía"_s);
        ESPERAR(error, s, waitForMessage(u"Contraseña"_s, kWait), u"no message after a wrong password"_s);
        QCOMPARE(error->texto, u"Clave de empleado incorrecta, por favor verifique su clave."_s);
        PASO(cerrarMensaje(s, error->id), s, u"the message did not close"_s);
        QVERIFY(s.visible(login->id));

        PASO(entrar(s, login->id, 0, u"1111"_s), s, u"cannot enter Lucía's password"_s);
        ESPERAR(menu, s, waitForForm(u"frmPrincipal"_s, kWait), u"no menu after the right password"_s);
        PASO(activar(s, menu->id), s, u"cannot activate the menu"_s);
        PASO(s.waitForClose(login->id, kWait), s, u"the login stayed open"_s);
        QCOMPARE(s.empleadoTerminal().toInt(), 1);
        const QString terminal
            = s.consultar(u"select terminal from opciones_terminal"_s).value(0, u"terminal"_s).toString();
        QCOMPARE(s.controlText(menu->id, u"lblUser"_s),
                 u"Terminal: "_s + terminal + u" - Usuario: Lucía M"_s);
        // The menu's first activation hands over to the updater.
        PASO(s.waitForWindowTitled(u"modInstalaVersion"_s, kWait), s, u"the updater did not start"_s);

        PASO(s.clic(menu->id, m_menu, u"lblStock"_s), s, u"cannot click Stock"_s);
        PASO(waitUntil([&] { return s.startedModules().contains(u"modInventario|Stock|Quorvex"_s); }, kWait),
             s, u"modInventario was not started with the caption Stock"_s);
        PASO(s.waitForWindowTitled(u"modInventario"_s, kWait), s, u"no modInventario window"_s);

        // "Salir": the module's window closes, the terminal is free, the update search starts.
        PASO(s.clic(menu->id, m_menu, u"cmd_Salir"_s), s, u"cannot click Salir"_s);
        PASO(s.waitForEnd(s.programa(), kWait), s, u"the program did not end after Salir"_s);
        QCOMPARE(s.programa().exitStatus(), QProcess::NormalExit);
        QCOMPARE(s.programa().exitCode(), 0);
        PASO(s.waitForNoWindowTitled(u"modInventario"_s, kWait), s, u"modInventario's window stayed"_s);
        QCOMPARE(s.empleadoTerminal().toInt(), -1);
        // The update search was started last; it logs its start once it runs.
        PASO(waitUntil([&] { return s.timesStarted(u"modBuscaVersiones"_s) > 0; }, kWait), s,
             u"the update search was not started"_s);
        QCOMPARE(s.timesStarted(u"modBuscaVersiones"_s), 1);
        QCOMPARE(s.timesStarted(u"modInventario"_s), 1);
    }

    // A module that is not installed: its entry says which program is missing,
    // the menu stays and goes on working, and "Salir" later ends as usual.
    void moduloAusente()
    {
        Scenario s(Backend::SQLite, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        QVERIFY(QFile::remove(QDir(s.carpeta()).filePath(u"modInventario.exe"_s)));
        s.launchProgram();
        ESPERAR_LOGIN(login, s);
        PASO(entrar(s, login->id, 0, u"1111"_s), s, u"cannot enter Lucía's password"_s);
        ESPERAR(menu, s, waitForForm(u"frmPrincipal"_s, kWait), u"no menu after the right password"_s);
        PASO(activar(s, menu->id), s, u"cannot activate the menu"_s);

        PASO(s.clic(menu->id, m_menu, u"lblStock"_s), s, u"cannot click Stock"_s);
        ESPERAR(aviso, s, waitForMessage(u"Portalyx"_s, kWait), u"no message for the missing module"_s);
        QVERIFY2(aviso->texto.startsWith(u"No se ha podido iniciar el programa modInventario.exe."_s),
                 qPrintable(aviso->texto));
        PASO(cerrarMensaje(s, aviso->id), s, u"the message did not close"_s);
        QCOMPARE(s.programa().state(), QProcess::Running);
        QVERIFY(s.visible(menu->id));
        QVERIFY(s.programErrors().contains(u"modInventario.exe"_s));

        PASO(activar(s, menu->id), s, u"cannot activate the menu again"_s);
        PASO(s.clic(menu->id, m_menu, u"lblListados"_s), s, u"cannot click Listados"_s);
        PASO(waitUntil([&] { return s.timesStarted(u"modInformes"_s) > 0; }, kWait), s,
             u"the menu did not start another module after the message"_s);

        PASO(s.clic(menu->id, m_menu, u"cmd_Salir"_s), s, u"cannot click Salir"_s);
        PASO(s.waitForEnd(s.programa(), kWait), s, u"the program did not end after Salir"_s);
        QCOMPARE(s.programa().exitStatus(), QProcess::NormalExit);
        QCOMPARE(s.programa().exitCode(), 0);
        QCOMPARE(s.empleadoTerminal().toInt(), -1);
    }

    // Javier has no password and no grant for the stock module.
    void sinPermiso_data() { TestBackends::addColumnAndRows(); }
    void sinPermiso()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Scenario s(backend, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        s.launchProgram();
        ESPERAR_LOGIN(login, s);

        PASO(entrar(s, login->id, 3, QString()), s, u"cannot choose Javier"_s);
        ESPERAR(menu, s, waitForForm(u"frmPrincipal"_s, kWait), u"no menu after an empty password"_s);
        PASO(activar(s, menu->id), s, u"cannot activate the menu"_s);
        QCOMPARE(s.empleadoTerminal().toInt(), 4);
        PASO(s.waitForWindowTitled(u"modInstalaVersion"_s, kWait), s, u"the updater did not start"_s);

        // The picture button stays clickable while its caption button is disabled.
        PASO(s.clic(menu->id, m_menu, u"cmd_Stock"_s), s, u"cannot click the stock picture"_s);
        ESPERAR(rechazo, s, waitForMessage(u"Permiso denegado"_s, kWait), u"no refusal message"_s);
        const QString usuario = s.controlText(menu->id, u"lblUser"_s);
        QVERIFY2(usuario.endsWith(u" - Usuario: Javier L"_s), qPrintable(usuario));
        QCOMPARE(rechazo->texto, u"El "_s + usuario + u" no tiene permisos para entrar en este modulo"_s);
        PASO(cerrarMensaje(s, rechazo->id), s, u"the message did not close"_s);
        PASO(!waitUntil([&] { return s.timesStarted(u"modInventario"_s) > 0; }, 1500), s,
             u"the stock module started although it was refused"_s);
        QVERIFY(s.x().windowsTitled(u"modInventario"_s).isEmpty());
    }

    // The PostgreSQL server stops while the menu is open: the next action that
    // needs the database ends the program with the database's message, and
    // nothing hangs. The server is one of this test's own.
    void servidorParado()
    {
        PORTALYX_REQUIRE_POSTGRES();
        QTemporaryDir carpeta;
        const QString puerto = QString::number(puertoLibre());
        QVERIFY(puerto != u"0"_s);
        const QString guion = QStringLiteral(PORTALYX_E2E_POSTGRES_SH);
        QCOMPARE(QProcess::execute(u"bash"_s, {guion, u"start"_s, carpeta.path(), puerto}), 0);
        const auto parar = qScopeGuard([&] {
            QProcess::execute(u"bash"_s, {guion, u"stop"_s, carpeta.path()});
        });
        const QByteArray puertoAnterior = qgetenv("PORTALYX_TEST_PGPORT");
        const auto restaurarPuerto = qScopeGuard([&] { qputenv("PORTALYX_TEST_PGPORT", puertoAnterior); });
        qputenv("PORTALYX_TEST_PGPORT", puerto.toUtf8());

        Scenario s(Backend::PostgreSQL, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        s.launchProgram();
        ESPERAR_LOGIN(login, s);
        PASO(entrar(s, login->id, 3, QString()), s, u"cannot choose Javier"_s);
        ESPERAR(menu, s, waitForForm(u"frmPrincipal"_s, kWait), u"no menu after an empty password"_s);
        PASO(activar(s, menu->id), s, u"cannot activate the menu"_s);

        QCOMPARE(QProcess::execute(u"bash"_s, {guion, u"stop"_s, carpeta.path()}), 0);
        // "Acerca de..." is open to every employee and deletes a hand-over row first.
        PASO(s.clic(menu->id, m_menu, u"cmd_Acercade"_s), s, u"cannot click the about picture"_s);
        ESPERAR(caja, s,
                waitForProgramWindow(
                    [](const Scenario::SeenWindow& v) { return v.clase == u"QMessageBox"_s; }, kWait),
                u"no message after the server stopped"_s);
        QVERIFY2(caja->texto.contains(u"server"_s, Qt::CaseInsensitive)
                     || caja->texto.contains(u"conex"_s, Qt::CaseInsensitive),
                 qPrintable(caja->texto));
        PASO(cerrarMensaje(s, caja->id), s, u"the message did not close"_s);
        PASO(s.waitForEnd(s.programa(), kWait), s, u"the program did not end after the message"_s);
        QCOMPARE(s.programa().exitCode(), 1);
        QCOMPARE(s.timesStarted(u"modInformacion"_s), 0);
    }

    // A second launch while the program runs ends at once without opening the database.
    void segundaCopia_data() { TestBackends::addColumnAndRows(); }
    void segundaCopia()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Scenario s(backend, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        s.launchProgram();
        ESPERAR_LOGIN(login, s);

        // What a start touches first: the daily copy (both engines), the database file, the splash.
        const QFileInfo copia(s.copiaDiaria());
        const QFileInfo base(s.archivoBase());
        QCOMPARE(s.timesStarted(u"modPortada"_s), 1);

        QProcess& segunda = s.launchProgram();
        PASO(s.waitForEnd(segunda, kWait), s, u"the second copy did not end"_s);
        QCOMPARE(segunda.exitStatus(), QProcess::NormalExit);
        QCOMPARE(segunda.exitCode(), 0);

        QCOMPARE(s.programa().state(), QProcess::Running);
        QVERIFY(s.visible(login->id));
        QCOMPARE(s.timesStarted(u"modPortada"_s), 1);
        const QFileInfo copiaDespues(s.copiaDiaria());
        QCOMPARE(copiaDespues.exists(), copia.exists());
        QCOMPARE(copiaDespues.lastModified(), copia.lastModified());
        if (backend == Backend::SQLite) {
            QVERIFY(copia.exists());
            const QFileInfo baseDespues(s.archivoBase());
            QCOMPARE(baseDespues.lastModified(), base.lastModified());
            QCOMPARE(baseDespues.size(), base.size());
        }
    }

    // The data source names a file that is gone (a share out of reach) while
    // the program folder holds the type's database: the connection notice, and
    // the entry stays as it is, so the shop's database is found again once the
    // share is back.
    void origenDeDatosConservado()
    {
        Scenario s(Backend::SQLite, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        QFile odbc(s.odbcIniPath());
        QVERIFY(odbc.open(QIODevice::ReadOnly));
        QString contenido = QString::fromUtf8(odbc.readAll());
        odbc.close();
        QVERIFY(contenido.contains(s.archivoBase()));
        const QString otra = QDir(s.carpeta()).filePath(u"compartida/PELUQUERIA.db"_s);
        contenido.replace(s.archivoBase(), otra);
        QVERIFY(odbc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        odbc.write(contenido.toUtf8());
        odbc.close();

        s.launchProgram();
        ESPERAR(aviso, s, waitForForm(u"frmAvisoConexion"_s, kStartWait), u"no connection notice"_s);
        PASO(s.clic(aviso->id, m_notice, u"Command3"_s), s, u"cannot click the notice's exit"_s);
        PASO(s.waitForEnd(s.programa(), kWait), s, u"the notice's exit did not end the program"_s);
        QVERIFY(odbc.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(odbc.readAll()), contenido);
        QVERIFY(!QFile::exists(otra));
    }

    // No database to reach: the connection notice, whose exit button ends the
    // program. A SQLite file that is there but is no database stays as it is.
    void avisoDeConexion_data() { TestBackends::addColumnAndRows(); }
    void avisoDeConexion()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Scenario s(backend, u"PELUQUERIA"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        const QByteArray estropeada = QByteArray("SQLite format 3") + QByteArray(4000, '\x5a');
        if (backend == Backend::SQLite) {
            for (const QString& sufijo : {u""_s, u"-wal"_s, u"-shm"_s})
                QFile::remove(s.archivoBase() + sufijo);
            QFile archivo(s.archivoBase());
            QVERIFY(archivo.open(QIODevice::WriteOnly));
            archivo.write(estropeada);
        } else {
            // A database that does not exist; the repair then names a SQLite file
            // that the program folder does not have either.
            QFile odbc(s.odbcIniPath());
            QVERIFY(odbc.open(QIODevice::ReadOnly));
            QString contenido = QString::fromUtf8(odbc.readAll());
            odbc.close();
            const QRegularExpression base(u"^(Database\\s*=\\s*)"_s
                                              + QRegularExpression::escape(s.params().database) + u"$"_s,
                                          QRegularExpression::MultilineOption);
            QVERIFY(contenido.contains(base));
            contenido.replace(base, u"\\1"_s + s.params().database + u"_ninguna"_s);
            QVERIFY(odbc.open(QIODevice::WriteOnly | QIODevice::Truncate));
            odbc.write(contenido.toUtf8());
            odbc.close();
        }

        s.launchProgram();
        ESPERAR(aviso, s, waitForForm(u"frmAvisoConexion"_s, kStartWait), u"no connection notice"_s);
        QCOMPARE(aviso->titulo, u"Aviso de Conexion"_s);
        PASO(s.clic(aviso->id, m_notice, u"Command3"_s), s, u"cannot click the notice's exit"_s);
        PASO(s.waitForEnd(s.programa(), kWait), s, u"the notice's exit did not end the program"_s);
        QCOMPARE(s.programa().exitStatus(), QProcess::NormalExit);
        QCOMPARE(s.programa().exitCode(), 0);
        if (backend == Backend::SQLite) {
            QFile archivo(s.archivoBase());
            QVERIFY(archivo.open(QIODevice::ReadOnly));
            QCOMPARE(archivo.readAll(), estropeada);
        }
        QCOMPARE(s.timesStarted(u"modPortada"_s), 0);
    }

    // KMO without the password at start: its own menu opens directly.
    void kmoSinClave_data() { TestBackends::addColumnAndRows(); }
    void kmoSinClave()
    {
        PORTALYX_FETCH_BACKEND(backend);
        Scenario s(backend, u"KMO"_s);
        QVERIFY2(s.prepare(), qPrintable(s.error()));
        s.ejecutar(u"update opciones set pedircontraseña = ?"_s, {false});

        s.launchProgram();
        ESPERAR(menu, s, waitForForm(u"frmPrincipalKMO"_s, kStartWait), u"no frmPrincipalKMO"_s);
        PASO(activar(s, menu->id), s, u"cannot activate the menu"_s);
        for (const Scenario::SeenWindow& v : s.seenWindows())
            QVERIFY2(!v.nombre.startsWith(u"frmContraseña"_s), "a login was shown");
        QVERIFY2(s.controlText(menu->id, u"lblUser"_s).startsWith(u"Apertura: "_s),
                 qPrintable(s.controlText(menu->id, u"lblUser"_s)));
        PASO(s.waitForWindowTitled(u"modInstalaVersion"_s, kWait), s, u"the updater did not start"_s);
        // The stock entry where frmPrincipalKMO shows it; the terminal works in director mode.
        PASO(s.clic(menu->id, m_menuKMO, u"lblStock"_s), s, u"cannot click Stock"_s);
        PASO(waitUntil([&] { return s.startedModules().contains(u"modInventario|Stock|Quorvex"_s); }, kWait),
             s, u"the stock entry did not start modInventario"_s);
        QCOMPARE(s.programa().state(), QProcess::Running);
    }
};

bool TestE2E::fichasDibujadas(Scenario& s, X11Driver::Window login)
{
    const QColor lucia(0xd8, 0x4a, 0x7b);
    const QColor marta(0x2e, 0x7d, 0x32);
    return waitUntil(
        [&] {
            const QRect rect = s.x().geometry(login);
            const QImage pantalla(s.captura(u"login"_s));
            const QRect primera = rectanguloFicha(m_login, rect, 0);
            const QRect tercera = rectanguloFicha(m_login, rect, 2);
            return pixelesDeColor(pantalla, primera, lucia) > 100
                && pixelesDeColor(pantalla, tercera, marta) > 100
                && pixelesDeColor(pantalla, tercera, lucia) == 0;
        },
        kWait);
}

bool TestE2E::entrar(Scenario& s, X11Driver::Window login, int indice, const QString& clave)
{
    const QRect ficha = rectanguloFicha(m_login, s.x().geometry(login), indice);
    return s.clickAt(login, ficha.center()) && s.x().focus(login) && (clave.isEmpty() || s.x().type(clave))
        && s.x().key(u"Return"_s);
}

bool TestE2E::cerrarMensaje(Scenario& s, X11Driver::Window caja)
{
    return s.x().focus(caja) && s.x().key(u"Return"_s) && s.waitForClose(caja, kWait);
}

bool TestE2E::activar(Scenario& s, X11Driver::Window ventana)
{
    return s.x().raise(ventana) && s.x().focus(ventana);
}

QTEST_GUILESS_MAIN(TestE2E)
#include "tst_e2e.moc"
