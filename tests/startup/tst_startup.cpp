#include "common/Error.h"
#include "common/FileHelpers.h"
#include "common/InstallationSettings.h"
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
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void writeSource(const QString& name, const QList<QPair<QString, QString>>& attributes)
{
    OdbcDataSources::configureDataSource(OdbcDataSources::RemoveSystemDsn, u"SQLite3"_s, {{u"DSN"_s, name}});
    QList<QPair<QString, QString>> all = attributes;
    all.prepend({u"DSN"_s, name});
    QVERIFY(OdbcDataSources::configureDataSource(OdbcDataSources::AddSystemDsn, u"SQLite3"_s, all));
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A configured shop: the opciones row that an installed suite has.
void setUpShop(Connection& c, bool pedirContrasena)
{
    c.execute(u"insert into opciones (nombre, logo, pedircontraseña) values (?, '', ?)"_s,
              {u"Peluquería Ana"_s, pedirContrasena ? -1 : 0});
}

QVariant employeeOfTerminal(Connection& c, const QString& terminal)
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
        Connection reports;
        reports.open(m_reports->params());
        reports.execute(u"create table listadostemporal (list1 text(255), list2 text(255))"_s);
        writeSource(u"Tovrik"_s, {{u"Database"_s, m_reports->params().file}});
    }

    void productNameToType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::newRow("código") << u"_PELUQUERIA"_s << u"PELUQUERIA"_s;
        QTest::newRow("todos los _") << u"_KMO_TALLA_COLOR"_s << u"KMOTALLACOLOR"_s;
        QTest::newRow("sin _ inicial") << u"KMO_TALLA"_s << u"KMO_TALLA"_s;
        QTest::newRow("solo _") << u"___"_s << u""_s;
    }
    void productNameToType()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QCOMPARE(codeFromProductName(name), type);
    }

    void firstFormDecision_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Form>("withoutPassword");
        QTest::newRow("KMO") << u"KMO"_s << Form::PrincipalKMO;
        QTest::newRow("KMOTALLACOLOR") << u"KMOTALLACOLOR"_s << Form::PrincipalKMO;
        QTest::newRow("KMOPELUQUERIA") << u"KMOPELUQUERIA"_s << Form::PrincipalKMO;
        QTest::newRow("PELUQUERIA") << u"PELUQUERIA"_s << Form::Principal;
        QTest::newRow("TALLACOLOR") << u"TALLACOLOR"_s << Form::Principal;
    }
    void firstFormDecision()
    {
        QFETCH(QString, type);
        QFETCH(Form, withoutPassword);
        QCOMPARE(decideFirstForm(true, ProgramType::parse(type)), (FirstForm {Form::Contrasena, false}));
        QCOMPARE(decideFirstForm(false, ProgramType::parse(type)), (FirstForm {withoutPassword, true}));
    }

    void secondCopy()
    {
        TestEnvironment t(Backend::SQLite);
        t.fake.singleInstance.answer = false;
        QCOMPARE(Main(t.environment), StartupResult::OtherCopyRunning);
        QCOMPARE(t.fake.singleInstance.programTypesAsked, QStringList {u"_PELUQUERIA"_s});
        QVERIFY(t.connector.orderTypes.isEmpty());
        QVERIFY(t.launcher.started.isEmpty());
        QVERIFY(t.windows.shown.isEmpty());
        QVERIFY(!t.c().tableExists(u"Atributos"_s) || t.c().countRows(u"select * from Atributos"_s) == 0);
    }

    // A product name whose program type the suite does not know stops the
    // start before anything else, with a message that names the code.
    void unknownProgramType()
    {
        TestEnvironment t(Backend::SQLite);
        t.fake.product.name = u"_PELU_KMOX"_s;
        try {
            Main(t.environment);
            QFAIL("the start went on with an unknown program type");
        } catch (const Error& e) {
            QVERIFY2(e.userText().contains(u"«PELUKMOX» no existe"_s), qPrintable(e.userText()));
        }
        QVERIFY(t.fake.singleInstance.programTypesAsked.isEmpty());
        QVERIFY(t.connector.orderTypes.isEmpty());
        QVERIFY(t.windows.shown.isEmpty());
    }

    // The first form, and the terminal's row, from the shop's password setting.
    void firstFormShown_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<Form>("expected");
        const QList<std::tuple<QString, bool, Form>> cases {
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
            for (const auto& [type, ask, expected] : cases) {
                // PostgreSQL: one case each way is enough to show the data layer.
                if (backend == Backend::PostgreSQL && type != u"KMOTALLACOLOR"_s)
                    continue;
                QTest::addRow("%s %s %s", qPrintable(TestBackends::name(backend)), qPrintable(type),
                              ask ? "pide" : "no pide")
                    << backend << type << ask << expected;
            }
        }
    }
    void firstFormShown()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(QString, type);
        QFETCH(bool, ask);
        QFETCH(Form, expected);

        TestEnvironment t(backend, type);
        setUpShop(t.c(), ask);
        // An earlier run left an employee on this terminal.
        QCOMPARE(Main(t.environment), StartupResult::FormShown);
        t.c().execute(u"update opciones_terminal set empleado = 7 where identificador = ?"_s,
                      {t.suite.identifier});
        t.windows.shown.clear();
        t.state.ActualizadorPendiente = false;

        QCOMPARE(Main(t.environment), StartupResult::FormShown);
        QCOMPARE(t.windows.shown, QList<Form> {expected});
        QVERIFY(t.state.ActualizadorPendiente);
        QCOMPARE(t.state.TipoPrograma.code(), type);
        QCOMPARE(employeeOfTerminal(t.c(), t.suite.identifier).toInt(), ask ? 7 : -1);
        // The run-time employee keeps what the settings read from the row.
        QCOMPARE(t.state.EmpleadoActual, 7);
        QVERIFY(t.windows.notices.isEmpty());
    }

    // The whole start-up's duties, in one configured run.
    void fullStart()
    {
        TestEnvironment t(Backend::SQLite);
        setUpShop(t.c(), false);
        t.fake.windows.openTitles = {u"modPortada"_s};
        t.suite.identifier = u"Caja 'uno'"_s;
        QCOMPARE(Main(t.environment), StartupResult::FormShown);

        QCOMPARE(t.fake.regionalSettings.format, u"dd/MM/yyyy"_s);
        QCOMPARE(t.launcher.started.size(), 1);
        QCOMPARE(t.launcher.started[0].executable, u"modPortada.exe"_s);
        QCOMPARE(t.launcher.started[0].caption, u"Splash"_s);
        QCOMPARE(t.fake.windows.closedTitles, QStringList {u"modPortada"_s});
        QCOMPARE(t.launcher.releasedTerminals, QStringList {u"Caja 'uno'"_s});
        QCOMPARE(t.state.IdentificadorTerminal, u"Caja 'uno'"_s);
        QCOMPARE(t.state.CodigoEquipo, t.suite.machineCode);
        QCOMPARE(t.state.NombreEmpresa, u"Peluquería Ana"_s);
        QVERIFY(t.state.CarpetaFotos.endsWith(u"/Fotos"_s, Qt::CaseInsensitive));
        QVERIFY(!t.state.ColoresEmpleados[0].isEmpty());
        QVERIFY(t.c().tableExists(u"Atributos"_s));
        QCOMPARE(employeeOfTerminal(t.c(), u"Caja 'uno'"_s).toInt(), -1);

        Connection reports;
        reports.open(m_reports->params());
        const QueryResult r = reports.query(u"select list1, list2 from listadostemporal"_s);
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.value(0, u"list2"_s).toString(), u"Caja 'uno'"_s);
    }

    // An unreachable database: one repair, one retry, then the notice of the type.
    void connection_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("failures");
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
        QFETCH(QString, type);
        QFETCH(int, failures);
        QFETCH(QList<bool>, notices);
        TestEnvironment t(Backend::SQLite, type);
        setUpShop(t.c(), true);
        t.connector.failures = failures;
        OdbcDataSources::configureDataSource(OdbcDataSources::RemoveSystemDsn, u"SQLite3"_s,
                                             {{u"DSN"_s, u"Quorvex"_s}});
        MessageBox::setNextAnswer(MessageAnswer::Ok);

        if (notices.isEmpty()) {
            QCOMPARE(Main(t.environment), StartupResult::FormShown);
            QCOMPARE(t.windows.shown, QList<Form> {Form::Contrasena});
        } else {
            // With no database the notice's "other close" lets the start-up
            // go on, and the upgrade then ends it with the database's message.
            QVERIFY_THROWS_EXCEPTION(Error, Main(t.environment));
            QVERIFY(t.windows.shown.isEmpty());
        }
        QCOMPARE(t.windows.notices, notices);
        // The repair ran exactly when the first connect failed.
        const auto source = OdbcDataSources::readDataSource(u"Quorvex"_s);
        QCOMPARE(source.has_value(), failures >= 1);
        if (notices.isEmpty())
            QCOMPARE(t.connector.orderTypes.size(), failures + 1);
        if (source) {
            QVERIFY(OdbcDataSources::attributeValue(*source, {u"DBQ"_s, u"Database"_s})
                        .endsWith(u'/' + type + u".db"_s));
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
        QTest::addColumn<bool>("namesFile");
        QTest::addColumn<bool>("emptyFile");
        QTest::newRow("names a file that is gone") << true << false;
        QTest::newRow("names no file") << false << false;
        QTest::newRow("names an empty file") << false << true;
    }
    void realRepair()
    {
        QFETCH(bool, namesFile);
        QFETCH(bool, emptyFile);
        TestEnvironment t(Backend::SQLite);
        setUpShop(t.c(), true);
        t.c().close();
        const QString base = t.folder.filePath(u"PELUQUERIA.db"_s);
        const QString todaysCopy = t.folder.filePath(
            u"PELUQUERIA"_s + QString::number(t.fake.clock.now().date().day()) + u".db"_s);
        if (emptyFile) {
            LinuxProcessLauncher processes;
            DatabaseCopy::snapshot(t.database->params(), todaysCopy, processes, t.fake.clock);
            QFile empty(base);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QFile::copy(t.database->params().file, base));
        }
        const QByteArray copyBefore = read(todaysCopy);
        const QString lost = t.folder.filePath(u"compartida/PELUQUERIA.db"_s);
        writeSource(u"Quorvex"_s, {{u"DBQ"_s, namesFile ? lost : QString()}, {u"UID"_s, u"Admin"_s}});

        OdbcDataConnector connector;
        Components real {connector, t.launcher, t.suite,   t.translator,          t.scaler,
                         t.font,    t.access,   t.colours, t.components.newWriter};
        Environment environment {t.run, t.c(),     t.fake.platform(), t.settings, t.messages,
                                 real,  t.windows, t.pictures,        t.icons};
        MessageBox::setNextAnswer(MessageAnswer::Ok);
        if (emptyFile) {
            QVERIFY_THROWS_EXCEPTION(Error, Main(environment));
            QCOMPARE(t.windows.notices, QList<bool> {false});
            QVERIFY(!t.c().isOpen());
            ConnectionParams isEmpty;
            isEmpty.file = base;
            Connection open;
            open.open(isEmpty);
            QVERIFY(!open.tableExists(u"opciones"_s));
            QVERIFY(!open.tableExists(u"Atributos"_s));
            QCOMPARE(read(todaysCopy), copyBefore);
        } else if (namesFile) {
            QVERIFY_THROWS_EXCEPTION(Error, Main(environment));
            QCOMPARE(t.windows.notices, QList<bool> {false});
            QCOMPARE(OdbcDataSources::readDataSource(u"Quorvex"_s)->value(u"dbq"_s), lost);
        } else {
            QCOMPARE(Main(environment), StartupResult::FormShown);
            QVERIFY(t.windows.notices.isEmpty());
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
        setUpShop(t.c(), true);
        const std::vector<int> pending = pendingSteps(t.c(), ProgramType::Peluqueria);
        QVERIFY(!pending.empty());
        const QString day = QString::number(t.fake.clock.now().date().day());
        const QFileInfo base(t.database->params().file);
        QVERIFY(QDir().mkpath(t.folder.filePath(u"fotos"_s)));
        for (const QString& foreign :
             QStringList {base.absolutePath() + u'/' + base.completeBaseName() + day + u".db"_s,
                          t.folder.filePath(u"fotos/PELUQUERIA"_s + day + u".db"_s)}) {
            QFile file(foreign);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("no es una copia");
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
        QCOMPARE(pendingSteps(t.c(), ProgramType::Peluqueria), pending);
    }

    void cover_data()
    {
        QTest::addColumn<bool>("splashFails");
        QTest::addColumn<bool>("hasRescue");
        QTest::addColumn<QStringList>("started");
        QTest::newRow("portada") << false << true << QStringList {};
        QTest::newRow("sin portada, con rescate") << true << true << QStringList {u"rescate.bat"_s};
        QTest::newRow("sin portada ni rescate") << true << false << QStringList {};
    }
    void cover()
    {
        QFETCH(bool, splashFails);
        QFETCH(bool, hasRescue);
        QFETCH(QStringList, started);
        TestEnvironment t(Backend::SQLite);
        setUpShop(t.c(), true);
        if (splashFails)
            t.launcher.missingExecutables = {u"modPortada.exe"_s};
        if (hasRescue)
            EscribirLinea(t.folder.filePath(u"Rescate.BAT"_s), u"exit 0"_s);

        QCOMPARE(Main(t.environment), StartupResult::FormShown);
        QStringList programs;
        for (const auto& p : t.fake.processes.started) {
            programs.append(p.program);
            QCOMPARE(p.workingFolder, t.folder.path());
        }
        QCOMPARE(programs, started);
        QCOMPARE(t.launcher.started.size(), splashFails ? 0 : 1);
        // A started splash that never shows a window is waited for, boundedly.
        QCOMPARE(t.fake.clock.sleeps, splashFails ? 0 : 100);
        QCOMPARE(t.windows.shown, QList<Form> {Form::Contrasena});
    }

    // A splash whose window shows after the start-up is done with the rest is
    // still closed.
    void lateCover()
    {
        TestEnvironment t(Backend::SQLite);
        setUpShop(t.c(), true);
        int seen = 0;
        t.fake.windows.onQuery = [&](const QString& title) {
            if (title == u"modPortada"_s && ++seen == 3)
                t.fake.windows.openTitles.append(title);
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
        EscribirLinea(t.folder.filePath(u"PathProgram.txt"_s), u"VIEJO|"_s);
        t.fake.windows.openTitles = {u"modPortada"_s};
        int seen = 0;
        bool openFor = false;
        t.launcher.onWindowQuery = [&](const QString& title) {
            if (title != u"modBienvenida"_s)
                return;
            openFor = openFor || t.c().isOpen();
            if (++seen == 3)
                t.launcher.openWindows.insert(title);
            else if (seen == 5)
                t.launcher.openWindows.remove(title);
        };

        QCOMPARE(Main(t.environment), StartupResult::FormShown);
        QCOMPARE(seen, 5);
        QVERIFY(!openFor);
        QCOMPARE(t.fake.clock.sleeps, 3);
        QVERIFY(t.c().isOpen());
        QCOMPARE(t.launcher.started.size(), 2);
        QCOMPARE(t.launcher.started[1].executable, u"modBienvenida.exe"_s);
        QCOMPARE(t.launcher.started[1].caption, u"Presentacion"_s);
        QFile file(t.folder.filePath(u"PathProgram.txt"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("ESTETICA|\r\n"));
        // Still unconfigured: no password asked, the menu opens.
        QCOMPARE(t.windows.shown, QList<Form> {Form::Principal});
    }

    // The day's copies are handed to the way out of the program, which makes
    // them if they have not begun (here the upgrade already made them) and
    // waits for them.
    void exitWaitsForTheCopy()
    {
        TestEnvironment t(Backend::SQLite);
        setUpShop(t.c(), true);
        QCOMPARE(Main(t.environment), StartupResult::FormShown);
        const QFileInfo base(t.c().params().file);
        const QString copy = base.absolutePath() + u'/' + base.completeBaseName() + u"14.db"_s;
        QVERIFY(t.windows.startBeforeFinishing && t.windows.waitBeforeFinishing);
        t.windows.startBeforeFinishing();
        t.windows.waitBeforeFinishing();
        QVERIFY(QFile::exists(copy));
    }

    // An outside copy folder that is not there: the start goes on, and the
    // menu is handed the notice for the staff.
    void outsideFolderMissingNoticed()
    {
        TestEnvironment t(Backend::SQLite);
        setUpShop(t.c(), true);
        QTemporaryDir installation;
        QVERIFY(installation.isValid());
        QFile ini(installation.filePath(QString::fromUtf16(InstallationSettings::fileName)));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Copias]\nCarpetaExterna=" + QFile::encodeName(installation.filePath(u"sin-montar"_s))
                  + '\n');
        ini.close();
        t.settings = InstallationSettings(installation.path());
        QCOMPARE(Main(t.environment), StartupResult::FormShown);
        QCOMPARE(t.windows.menuNotices.size(), 1);
        QVERIFY2(t.windows.menuNotices[0].contains(u"no existe"_s), qPrintable(t.windows.menuNotices[0]));
        QVERIFY(!QFileInfo::exists(installation.filePath(u"sin-montar"_s)));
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
        setUpShop(t.c(), true);
        // The reporting data source names a database that cannot be opened.
        writeSource(u"Tovrik"_s, {{u"Database"_s, t.folder.filePath(u"no/existe/listados.db"_s)}});
        t.fake.windows.openTitles = {u"modPortada"_s};
        try {
            Main(t.environment);
            QFAIL("the start-up went on without the reporting data source");
        } catch (const Error& e) {
            QVERIFY(!e.text().isEmpty());
        }
        writeSource(u"Tovrik"_s, {{u"Database"_s, m_reports->params().file}});
        // It stopped there: the terminal was not released, no form shown.
        QVERIFY(t.launcher.releasedTerminals.isEmpty());
        QVERIFY(t.windows.shown.isEmpty());
        QVERIFY(!t.state.ActualizadorPendiente);
        // The splash it had started does not stay on the screen.
        QCOMPARE(t.launcher.started.size(), 1);
        QCOMPARE(t.launcher.started[0].executable, u"modPortada.exe"_s);
        QCOMPARE(t.fake.windows.closedTitles, QStringList {u"modPortada"_s});
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
