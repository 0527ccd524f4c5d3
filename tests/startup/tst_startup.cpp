#include "common/FileHelpers.h"
#include "common/ProgramType.h"
#include "db/DatabaseCopy.h"
#include "db/OdbcDataSources.h"
#include "db/QueryResult.h"
#include "platform/linux/LinuxProcessLauncher.h"
#include "startup/Startup.h"
#include "TestEnvironment.h"
#include "upkeep/ActualizarEstructura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void escribirOrigen(const QString& nombre, const QList<QPair<QString, QString>>& atributos)
{
    OdbcDataSources::configureDataSource(OdbcDataSources::RemoveSystemDsn, u"SQLite3"_s,
                                         {{u"DSN"_s, nombre}});
    QList<QPair<QString, QString>> todos = atributos;
    todos.prepend({u"DSN"_s, nombre});
    QVERIFY(OdbcDataSources::configureDataSource(OdbcDataSources::AddSystemDsn, u"SQLite3"_s, todos));
}

QByteArray leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// A configured shop: the opciones row that an installed suite has.
void configurarTienda(Connection& c, bool pedirContrasena)
{
    c.execute(u"insert into opciones (nombre, logo, pedircontraseña) values (?, '', ?)"_s,
              {u"Peluquería Ana"_s, pedirContrasena ? -1 : 0});
}

QVariant empleadoDelTerminal(Connection& c, const QString& terminal)
{
    const QueryResult r
        = c.query(u"select empleado from opciones_terminal where identificador = ?"_s, {terminal});
    return r.isEmpty() ? QVariant() : r.value(0, u"empleado"_s);
}

} // namespace

// The start-up sequence over the fake platform and components, on a real shop
// database; the reporting data source is a real ODBC data source in a
// relocated registry.
class TestStartup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_record;
    std::unique_ptr<TestDatabase> m_reports;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_record.isValid());
        OdbcDataSources::relocateRegistry(m_record.path());
        m_reports = TestDatabase::create(Backend::SQLite);
        Connection listados;
        listados.open(m_reports->params());
        listados.execute(u"create table listadostemporal (list1 text(255), list2 text(255))"_s);
        escribirOrigen(u"Tovrik"_s, {{u"Database"_s, m_reports->params().file}});
    }

    void productNameToType_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("código") << u"_PELUQUERIA"_s << u"PELUQUERIA"_s;
        QTest::newRow("todos los _") << u"_KMO_TALLA_COLOR"_s << u"KMOTALLACOLOR"_s;
        QTest::newRow("sin _ inicial") << u"KMO_TALLA"_s << u"KMO_TALLA"_s;
        QTest::newRow("solo _") << u"___"_s << u""_s;
    }
    void productNameToType()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, tipo);
        QCOMPARE(typeFromProductName(nombre), tipo);
    }

    void firstFormDecision_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<Form>("sinContrasena");
        QTest::newRow("KMO") << u"KMO"_s << Form::PrincipalKMO;
        QTest::newRow("KMOTALLACOLOR") << u"KMOTALLACOLOR"_s << Form::PrincipalKMO;
        QTest::newRow("KMOPELUQUERIA") << u"KMOPELUQUERIA"_s << Form::PrincipalKMO;
        QTest::newRow("PELUQUERIA") << u"PELUQUERIA"_s << Form::Principal;
        QTest::newRow("TALLACOLOR") << u"TALLACOLOR"_s << Form::Principal;
    }
    void firstFormDecision()
    {
        QFETCH(QString, tipo);
        QFETCH(Form, sinContrasena);
        QCOMPARE(decideFirstForm(true, tipo), (FirstForm {Form::Contrasena, false}));
        QCOMPARE(decideFirstForm(false, tipo), (FirstForm {sinContrasena, true}));
    }

    void secondCopy()
    {
        TestEnvironment t(Backend::SQLite);
        t.fake.singleInstance.answer = false;
        QCOMPARE(Main(t.environment), StartupResult::OtherCopyRunning);
        QCOMPARE(t.fake.singleInstance.programTypesAsked, QStringList {u"_PELUQUERIA"_s});
        QVERIFY(t.conector.tiposPedidos.isEmpty());
        QVERIFY(t.lanzador.started.isEmpty());
        QVERIFY(t.ventanas.mostrados.isEmpty());
        QVERIFY(!t.c().tableExists(u"Atributos"_s) || t.c().countRows(u"select * from Atributos"_s) == 0);
    }

    // The first form, and the terminal's row, from the shop's password setting.
    void firstFormShown_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("pedir");
        QTest::addColumn<Form>("esperado");
        const QList<std::tuple<QString, bool, Form>> casos {
            {u"KMO"_s, true, Form::Contrasena},
            {u"KMO"_s, false, Form::PrincipalKMO},
            {u"KMOTALLACOLOR"_s, true, Form::Contrasena},
            {u"KMOTALLACOLOR"_s, false, Form::PrincipalKMO},
            {u"KMOPELUQUERIA"_s, false, Form::PrincipalKMO},
            {u"PELUQUERIA"_s, true, Form::Contrasena},
            {u"PELUQUERIA"_s, false, Form::Principal},
            {u"TALLACOLOR"_s, false, Form::Principal},
        };
        for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
            for (const auto& [tipo, pedir, esperado] : casos) {
                // PostgreSQL: one case each way is enough to show the data layer.
                if (backend == Backend::PostgreSQL && tipo != u"KMOTALLACOLOR"_s)
                    continue;
                QTest::addRow("%s %s %s", qPrintable(TestBackends::name(backend)), qPrintable(tipo),
                              pedir ? "pide" : "no pide")
                    << backend << tipo << pedir << esperado;
            }
        }
    }
    void firstFormShown()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(QString, tipo);
        QFETCH(bool, pedir);
        QFETCH(Form, esperado);

        TestEnvironment t(backend, tipo);
        configurarTienda(t.c(), pedir);
        // An earlier run left an employee on this terminal.
        QCOMPARE(Main(t.environment), StartupResult::FormShown);
        t.c().execute(u"update opciones_terminal set empleado = 7 where identificador = ?"_s,
                      {t.suite.identifier});
        t.ventanas.mostrados.clear();
        t.estado.ActualizadorPendiente = false;

        QCOMPARE(Main(t.environment), StartupResult::FormShown);
        QCOMPARE(t.ventanas.mostrados, QList<Form> {esperado});
        QVERIFY(t.estado.ActualizadorPendiente);
        QCOMPARE(t.estado.TipoPrograma, tipo);
        QCOMPARE(empleadoDelTerminal(t.c(), t.suite.identifier).toInt(), pedir ? 7 : -1);
        // The run-time employee keeps what the settings read from the row.
        QCOMPARE(t.estado.EmpleadoActual, 7);
        QVERIFY(t.ventanas.notices.isEmpty());
    }

    // The whole start-up's duties, in one configured run.
    void fullStart()
    {
        TestEnvironment t(Backend::SQLite);
        configurarTienda(t.c(), false);
        t.fake.windows.openTitles = {u"modPortada"_s};
        t.suite.identifier = u"Caja 'uno'"_s;
        QCOMPARE(Main(t.environment), StartupResult::FormShown);

        QCOMPARE(t.fake.regional.format, u"dd/MM/yyyy"_s);
        QCOMPARE(t.lanzador.started.size(), 1);
        QCOMPARE(t.lanzador.started[0].executable, u"modPortada.exe"_s);
        QCOMPARE(t.lanzador.started[0].caption, u"Splash"_s);
        QCOMPARE(t.fake.windows.closedTitles, QStringList {u"modPortada"_s});
        QCOMPARE(t.lanzador.releasedTerminals, QStringList {u"Caja 'uno'"_s});
        QCOMPARE(t.estado.IdentificadorTerminal, u"Caja 'uno'"_s);
        QCOMPARE(t.estado.CodigoEquipo, t.suite.machineCode);
        QCOMPARE(t.estado.NombreEmpresa, u"Peluquería Ana"_s);
        QVERIFY(t.estado.CarpetaFotos.endsWith(u"/Fotos"_s, Qt::CaseInsensitive));
        QVERIFY(!t.estado.ColoresEmpleados[0].isEmpty());
        QVERIFY(t.c().tableExists(u"Atributos"_s));
        QCOMPARE(empleadoDelTerminal(t.c(), u"Caja 'uno'"_s).toInt(), -1);

        Connection listados;
        listados.open(m_reports->params());
        const QueryResult r = listados.query(u"select list1, list2 from listadostemporal"_s);
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.value(0, u"list2"_s).toString(), u"Caja 'uno'"_s);
    }

    // An unreachable database: one repair, one retry, then the notice of the type.
    void connection_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("fallos");
        QTest::addColumn<QList<bool>>("notices");
        // The daily copy copies what the start's connection opened: the start
        // connects once, twice when the first attempt fails.
        QTest::newRow("a la primera") << u"PELUQUERIA"_s << 0 << QList<bool> {};
        QTest::newRow("tras reparar") << u"PELUQUERIA"_s << 1 << QList<bool> {};
        QTest::newRow("imposible KMO") << u"KMO"_s << 2 << QList<bool> {true};
        QTest::newRow("imposible KMOTALLACOLOR") << u"KMOTALLACOLOR"_s << 2 << QList<bool> {false};
    }
    void connection()
    {
        QFETCH(QString, tipo);
        QFETCH(int, fallos);
        QFETCH(QList<bool>, notices);
        TestEnvironment t(Backend::SQLite, tipo);
        configurarTienda(t.c(), true);
        t.conector.fallos = fallos;
        OdbcDataSources::configureDataSource(OdbcDataSources::RemoveSystemDsn, u"SQLite3"_s,
                                             {{u"DSN"_s, u"Quorvex"_s}});
        MessageBox::setNextAnswer(MessageAnswer::Ok);

        if (notices.isEmpty()) {
            QCOMPARE(Main(t.environment), StartupResult::FormShown);
            QCOMPARE(t.ventanas.mostrados, QList<Form> {Form::Contrasena});
        } else {
            // With no database the notice's "other close" lets the start-up
            // go on, and the upgrade then ends it with the database's message.
            QVERIFY_THROWS_EXCEPTION(Error, Main(t.environment));
            QVERIFY(t.ventanas.mostrados.isEmpty());
        }
        QCOMPARE(t.ventanas.notices, notices);
        // The repair ran exactly when the first connect failed.
        const auto origen = OdbcDataSources::readDataSource(u"Quorvex"_s);
        QCOMPARE(origen.has_value(), fallos >= 1);
        if (notices.isEmpty())
            QCOMPARE(t.conector.tiposPedidos.size(), fallos + 1);
        if (origen) {
            QVERIFY(OdbcDataSources::attributeValue(*origen, {u"DBQ"_s, u"Database"_s})
                        .endsWith(u'/' + tipo + u".db"_s));
        }
    }

    // The real connector, the program folder holding the type's database. A
    // data source that names a file that is gone (a share out of reach) is
    // kept: the notice, then the upgrade ends the start. One that names no
    // file is pointed at the program folder's database and the start goes on.
    // A program folder's database that is an empty file (it opens as an empty
    // database) is not the shop's: the notice, the file is not upgraded and the
    // day's copy beside it stays as it was.
    void realRepair_data()
    {
        QTest::addColumn<bool>("nombraArchivo");
        QTest::addColumn<bool>("archivoVacio");
        QTest::newRow("names a file that is gone") << true << false;
        QTest::newRow("names no file") << false << false;
        QTest::newRow("names an empty file") << false << true;
    }
    void realRepair()
    {
        QFETCH(bool, nombraArchivo);
        QFETCH(bool, archivoVacio);
        TestEnvironment t(Backend::SQLite);
        configurarTienda(t.c(), true);
        t.c().close();
        const QString base = t.carpeta.filePath(u"PELUQUERIA.db"_s);
        const QString copiaDeHoy = t.carpeta.filePath(
            u"PELUQUERIA"_s + QString::number(t.fake.clock.now().date().day()) + u".db"_s);
        if (archivoVacio) {
            LinuxProcessLauncher procesos;
            DatabaseCopy::snapshot(t.database->params(), copiaDeHoy, procesos, t.fake.clock);
            QFile vacio(base);
            QVERIFY(vacio.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QFile::copy(t.database->params().file, base));
        }
        const QByteArray copiaAntes = leer(copiaDeHoy);
        const QString perdida = t.carpeta.filePath(u"compartida/PELUQUERIA.db"_s);
        escribirOrigen(u"Quorvex"_s,
                       {{u"DBQ"_s, nombraArchivo ? perdida : QString()}, {u"UID"_s, u"Admin"_s}});

        OdbcDataConnector conector;
        Components real {conector,    t.lanzador,  t.suite,
                         t.traductor, t.escalador, t.fuente,
                         t.acceso,    t.colores,   t.componentes.nuevoEscritor};
        Environment environment {t.estado, t.c(), t.fake.platform(), t.ajustes, t.mensajes, real, t.ventanas};
        MessageBox::setNextAnswer(MessageAnswer::Ok);
        if (archivoVacio) {
            QVERIFY_THROWS_EXCEPTION(Error, Main(environment));
            QCOMPARE(t.ventanas.notices, QList<bool> {false});
            QVERIFY(!t.c().isOpen());
            ConnectionParams isEmpty;
            isEmpty.file = base;
            Connection abierta;
            abierta.open(isEmpty);
            QVERIFY(!abierta.tableExists(u"opciones"_s));
            QVERIFY(!abierta.tableExists(u"Atributos"_s));
            QCOMPARE(leer(copiaDeHoy), copiaAntes);
        } else if (nombraArchivo) {
            QVERIFY_THROWS_EXCEPTION(Error, Main(environment));
            QCOMPARE(t.ventanas.notices, QList<bool> {false});
            QCOMPARE(OdbcDataSources::readDataSource(u"Quorvex"_s)->value(u"dbq"_s), perdida);
        } else {
            QCOMPARE(Main(environment), StartupResult::FormShown);
            QVERIFY(t.ventanas.notices.isEmpty());
            QCOMPARE(t.c().params().file, base);
            QVERIFY(t.c().tableExists(u"Atributos"_s));
        }
    }

    // No copy of today can be made (each copy's name is taken by a file that
    // is not the program's): the upgrade changes nothing of the structure and
    // the start ends with a message that says why.
    void withoutCopyNoUpgrade()
    {
        TestEnvironment t(Backend::SQLite);
        configurarTienda(t.c(), true);
        const std::vector<int> pendientes = pendingSteps(t.c(), u"PELUQUERIA"_s);
        QVERIFY(!pendientes.empty());
        const QString dia = QString::number(t.fake.clock.now().date().day());
        const QFileInfo base(t.database->params().file);
        QVERIFY(QDir().mkpath(t.carpeta.filePath(u"fotos"_s)));
        for (const QString& ajeno :
             QStringList {base.absolutePath() + u'/' + base.completeBaseName() + dia + u".db"_s,
                          t.carpeta.filePath(u"fotos/PELUQUERIA"_s + dia + u".db"_s)}) {
            QFile archivo(ajeno);
            QVERIFY(archivo.open(QIODevice::WriteOnly));
            archivo.write("no es una copia");
        }
        try {
            Main(t.environment);
            QFAIL("the start did not end");
        } catch (const Error& e) {
            QVERIFY2(
                e.text().startsWith(u"No se ha podido hacer la copia de seguridad de la base de datos"_s),
                qPrintable(e.text()));
        }
        t.c().close();
        t.c().open(t.database->params());
        QCOMPARE(pendingSteps(t.c(), u"PELUQUERIA"_s), pendientes);
    }

    void cover_data()
    {
        QTest::addColumn<bool>("portadaFalla");
        QTest::addColumn<bool>("hayRescate");
        QTest::addColumn<QStringList>("iniciados");
        QTest::newRow("portada") << false << true << QStringList {};
        QTest::newRow("sin portada, con rescate") << true << true << QStringList {u"rescate.bat"_s};
        QTest::newRow("sin portada ni rescate") << true << false << QStringList {};
    }
    void cover()
    {
        QFETCH(bool, portadaFalla);
        QFETCH(bool, hayRescate);
        QFETCH(QStringList, iniciados);
        TestEnvironment t(Backend::SQLite);
        configurarTienda(t.c(), true);
        if (portadaFalla)
            t.lanzador.missingExecutables = {u"modPortada.exe"_s};
        if (hayRescate)
            EscribirLinea(t.carpeta.filePath(u"Rescate.BAT"_s), u"exit 0"_s);

        QCOMPARE(Main(t.environment), StartupResult::FormShown);
        QStringList programas;
        for (const auto& p : t.fake.processes.started) {
            programas.append(p.program);
            QCOMPARE(p.workingFolder, t.carpeta.path());
        }
        QCOMPARE(programas, iniciados);
        QCOMPARE(t.lanzador.started.size(), portadaFalla ? 0 : 1);
        // A started splash that never shows a window is waited for, boundedly.
        QCOMPARE(t.fake.clock.sleeps, portadaFalla ? 0 : 100);
        QCOMPARE(t.ventanas.mostrados, QList<Form> {Form::Contrasena});
    }

    // A splash whose window shows after the start-up is done with the rest is
    // still closed.
    void lateCover()
    {
        TestEnvironment t(Backend::SQLite);
        configurarTienda(t.c(), true);
        int vistas = 0;
        t.fake.windows.onQuery = [&](const QString& titulo) {
            if (titulo == u"modPortada"_s && ++vistas == 3)
                t.fake.windows.openTitles.append(titulo);
        };
        QCOMPARE(Main(t.environment), StartupResult::FormShown);
        QCOMPARE(t.fake.clock.sleeps, 2);
        QCOMPARE(t.fake.windows.closedTitles, QStringList {u"modPortada"_s});
    }

    // A shop never configured: the presentation gets the program type in
    // PathProgram.txt, runs with the connection closed and is waited for:
    // first until its window shows, then until it closes.
    void presentation()
    {
        TestEnvironment t(Backend::SQLite, u"ESTETICA"_s);
        EscribirLinea(t.carpeta.filePath(u"PathProgram.txt"_s), u"VIEJO|"_s);
        t.fake.windows.openTitles = {u"modPortada"_s};
        int vistas = 0;
        bool abiertaDurante = false;
        t.lanzador.onWindowQuery = [&](const QString& titulo) {
            if (titulo != u"modBienvenida"_s)
                return;
            abiertaDurante = abiertaDurante || t.c().isOpen();
            if (++vistas == 3)
                t.lanzador.openWindows.insert(titulo);
            else if (vistas == 5)
                t.lanzador.openWindows.remove(titulo);
        };

        QCOMPARE(Main(t.environment), StartupResult::FormShown);
        QCOMPARE(vistas, 5);
        QVERIFY(!abiertaDurante);
        QCOMPARE(t.fake.clock.sleeps, 3);
        QVERIFY(t.c().isOpen());
        QCOMPARE(t.lanzador.started.size(), 2);
        QCOMPARE(t.lanzador.started[1].executable, u"modBienvenida.exe"_s);
        QCOMPARE(t.lanzador.started[1].caption, u"Presentacion"_s);
        QFile archivo(t.carpeta.filePath(u"PathProgram.txt"_s));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QCOMPARE(archivo.readAll(), QByteArray("ESTETICA|\r\n"));
        // Still unconfigured: no password asked, the menu opens.
        QCOMPARE(t.ventanas.mostrados, QList<Form> {Form::Principal});
    }

    // The day's copies are handed to the way out of the program, which makes
    // them if they have not begun (here the upgrade already made them) and
    // waits for them.
    void exitWaitsForTheCopy()
    {
        TestEnvironment t(Backend::SQLite);
        configurarTienda(t.c(), true);
        QCOMPARE(Main(t.environment), StartupResult::FormShown);
        const QFileInfo base(t.c().params().file);
        const QString copia = base.absolutePath() + u'/' + base.completeBaseName() + u"14.db"_s;
        QVERIFY(t.ventanas.iniciarAntesDeTerminar && t.ventanas.esperarAntesDeTerminar);
        t.ventanas.iniciarAntesDeTerminar();
        t.ventanas.esperarAntesDeTerminar();
        QVERIFY(QFile::exists(copia));
    }

    // A presentation whose window never shows is waited for a bounded time.
    void presentationWithoutWindow()
    {
        TestEnvironment t(Backend::SQLite, u"ESTETICA"_s);
        t.fake.windows.openTitles = {u"modPortada"_s};
        QCOMPARE(Main(t.environment), StartupResult::FormShown);
        QCOMPARE(t.fake.clock.sleeps, 100);
        QVERIFY(t.c().isOpen());
    }

    // From the upgrade on, an error ends the start-up with its own text.
    void errorAfterTheUpgrade()
    {
        TestEnvironment t(Backend::SQLite);
        configurarTienda(t.c(), true);
        // The reporting data source names a database that cannot be opened.
        escribirOrigen(u"Tovrik"_s, {{u"Database"_s, t.carpeta.filePath(u"no/existe/listados.db"_s)}});
        t.fake.windows.openTitles = {u"modPortada"_s};
        try {
            Main(t.environment);
            QFAIL("the start-up went on without the reporting data source");
        } catch (const Error& e) {
            QVERIFY(!e.text().isEmpty());
        }
        escribirOrigen(u"Tovrik"_s, {{u"Database"_s, m_reports->params().file}});
        // It stopped there: the terminal was not released, no form shown.
        QVERIFY(t.lanzador.releasedTerminals.isEmpty());
        QVERIFY(t.ventanas.mostrados.isEmpty());
        QVERIFY(!t.estado.ActualizadorPendiente);
        // The splash it had started does not stay on the screen.
        QCOMPARE(t.lanzador.started.size(), 1);
        QCOMPARE(t.lanzador.started[0].executable, u"modPortada.exe"_s);
        QCOMPARE(t.fake.windows.closedTitles, QStringList {u"modPortada"_s});
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
