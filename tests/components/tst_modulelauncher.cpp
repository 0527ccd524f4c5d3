#include "common/MessageService.h"
#include "components/ModuleLauncher.h"
#include "db/Connection.h"
#include "platform/fake/FakePlatform.h"
#include "platform/PlatformError.h"
#include "SchemaFixture.h"
#include "TestDatabases.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class RecordingMessages : public MessageService
{
public:
    struct Shown
    {
        QString title;
        QString text;
        MessageIcon icon;
    };

    MessageAnswer show(const QString& title, const QString& text, MessageIcon icon, MessageButtons) override
    {
        shown.append({title, text, icon});
        return MessageAnswer::Ok;
    }

    QList<Shown> shown;
};

// The launcher on the fake platform with the program folder "/opt/portalyx".
struct LauncherFixture
{
    LauncherFixture() { fake.product.folder = u"/opt/portalyx"_s; }

    FakePlatform fake;
    RecordingMessages messages;
    SuiteModuleLauncher launcher {fake.platform(), u"Quorvex"_s, messages};
};

// The rows of navegacionventanas as "terminal|window", sorted.
QStringList windowRows(Connection& connection)
{
    const QueryResult rows = connection.query(u"select identificador, nomwind from navegacionventanas"_s);
    QStringList result;
    for (qsizetype i = 0; i < rows.rowCount(); ++i) {
        const QVariant window = rows.value(i, u"nomwind"_s);
        result.append(rows.value(i, u"identificador"_s).toString() + u"|"_s
                      + (window.isNull() ? u"<null>"_s : window.toString()));
    }
    result.sort();
    return result;
}

} // namespace

class TestModuleLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startPassesCaptionAndDataSourceFromProgramFolder();
    void startOfMissingExecutableRaises();
    void startFromMenu_data();
    void startFromMenu();
    void startUnlessRunningWaitsForTheLastCopy();
    void isWindowOpenAsksTheWindowSystem();
    void registerWindowAddsEachWindowOnce_data() { TestBackends::addColumnAndRows(); }
    void registerWindowAddsEachWindowOnce();
    void releaseTerminalRemovesOnlyItsClosedWindows_data() { TestBackends::addColumnAndRows(); }
    void releaseTerminalRemovesOnlyItsClosedWindows();

private:
    // A throwaway database with the base schema, opened on `connection`.
    std::unique_ptr<TestDatabase> openShopDatabase(Backend backend, Connection& connection);
};

std::unique_ptr<TestDatabase> TestModuleLauncher::openShopDatabase(Backend backend, Connection& connection)
{
    auto database = TestDatabase::create(backend);
    connection.open(database->params());
    loadBaseSchema(connection);
    return database;
}

void TestModuleLauncher::startPassesCaptionAndDataSourceFromProgramFolder()
{
    LauncherFixture f;
    Connection closed; // the start-up starts the presentation with the connection closed
    f.launcher.Start(u"modInventario.exe"_s, u"Stock"_s, closed);
    f.launcher.Start(u"modCitasTienda.exe"_s, u"Agenda General"_s, closed);

    const auto& started = f.fake.processes.started;
    QCOMPARE(started.size(), 2);
    QCOMPARE(started.at(0).program, u"modInventario.exe"_s);
    QCOMPARE(started.at(0).arguments, QStringList({u"Stock"_s, u"Quorvex"_s}));
    QCOMPARE(started.at(0).workingFolder, u"/opt/portalyx"_s);
    // A caption with spaces stays one argument.
    QCOMPARE(started.at(1).arguments, QStringList({u"Agenda General"_s, u"Quorvex"_s}));
    QVERIFY(f.messages.shown.isEmpty());
}

void TestModuleLauncher::startOfMissingExecutableRaises()
{
    LauncherFixture f;
    f.fake.processes.failingPrograms = {u"modPortada.exe"_s};
    Connection connection;
    try {
        f.launcher.Start(u"modPortada.exe"_s, u"Splash"_s, connection);
        QFAIL("Start of a missing executable did not raise");
    } catch (const PlatformError& error) {
        QVERIFY2(error.text().contains(u"modPortada.exe"_s), qPrintable(error.text()));
    }
    QVERIFY(f.fake.processes.started.isEmpty());
    // The start-up decides what to do; nothing is shown from here.
    QVERIFY(f.messages.shown.isEmpty());
}

void TestModuleLauncher::startFromMenu_data()
{
    QTest::addColumn<bool>("missing");
    QTest::newRow("present") << false;
    QTest::newRow("missing") << true;
}

void TestModuleLauncher::startFromMenu()
{
    QFETCH(bool, missing);
    LauncherFixture f;
    if (missing)
        f.fake.processes.failingPrograms = {u"modInventario.exe"_s};
    Connection connection;

    const QString expected = u"No se ha podido iniciar el programa modInventario.exe. "
                             "Compruebe que el programa está en la carpeta /opt/portalyx."_s;
    // The failure is also logged, naming the module, with the same text.
    if (missing)
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(u"Módulo modInventario.exe no iniciado: "_s + expected));
    const bool started = f.launcher.StartFromMenu(u"modInventario.exe"_s, u"Stock"_s, connection);

    QCOMPARE(started, !missing);
    if (!missing) {
        QCOMPARE(f.fake.processes.started.size(), 1);
        QCOMPARE(f.fake.processes.started.at(0).arguments, QStringList({u"Stock"_s, u"Quorvex"_s}));
        QVERIFY(f.messages.shown.isEmpty());
        return;
    }
    QCOMPARE(f.messages.shown.size(), 1);
    const auto& shown = f.messages.shown.at(0);
    QCOMPARE(shown.title, u"Portalyx"_s);
    QCOMPARE(shown.text, expected);
    QCOMPARE(shown.icon, MessageIcon::Critical);
}

// A second start while the first copy runs starts nothing; once it has ended
// the next start runs a new copy. A copy that could not start does not count.
void TestModuleLauncher::startUnlessRunningWaitsForTheLastCopy()
{
    LauncherFixture f;
    Connection connection;
    const QString receiver = u"modRecepcionTiendas.exe"_s;

    f.fake.processes.failingPrograms = {receiver};
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"modRecepcionTiendas.exe"_s));
    QVERIFY(!f.launcher.StartUnlessRunning(receiver, u"Migracion"_s, connection));
    QCOMPARE(f.messages.shown.size(), 1);
    f.fake.processes.failingPrograms.clear();

    QVERIFY(f.launcher.StartUnlessRunning(receiver, u"Migracion"_s, connection));
    QVERIFY(f.launcher.StartUnlessRunning(receiver, u"Migracion"_s, connection));
    QCOMPARE(f.fake.processes.started.size(), 1);
    // Another module is not held back by it.
    QVERIFY(f.launcher.StartUnlessRunning(u"modEnvioTiendas.exe"_s, u"Sube Datos"_s, connection));
    QCOMPARE(f.fake.processes.started.size(), 2);

    f.fake.processes.ended.insert(f.fake.processes.nextPid - 2);
    QVERIFY(f.launcher.StartUnlessRunning(receiver, u"Migracion"_s, connection));
    QCOMPARE(f.fake.processes.started.size(), 3);
    QCOMPARE(f.fake.processes.started.at(2).program, receiver);
    QCOMPARE(f.messages.shown.size(), 1);
}

void TestModuleLauncher::isWindowOpenAsksTheWindowSystem()
{
    LauncherFixture f;
    f.fake.windows.openTitles = {u"modBienvenida"_s};
    QVERIFY(f.launcher.IsWindowOpen(u"modBienvenida"_s));
    QVERIFY(!f.launcher.IsWindowOpen(u"modPortada"_s));
    // Exact titles only.
    QVERIFY(!f.launcher.IsWindowOpen(u"modbienvenida"_s));
    QCOMPARE(f.fake.windows.openQueries, 3);
}

void TestModuleLauncher::registerWindowAddsEachWindowOnce()
{
    PORTALYX_FETCH_BACKEND(backend);
    Connection connection;
    const auto database = openShopDatabase(backend, connection);
    LauncherFixture f;

    f.launcher.RegisterWindow(connection, u"Portalyx"_s, u"CAJA1"_s);
    f.launcher.RegisterWindow(connection, u"Portalyx"_s, u"CAJA1"_s);
    f.launcher.RegisterWindow(connection, u"Portalyx"_s, u"CAJA2"_s);
    // Values are bound: a quote is stored as written.
    f.launcher.RegisterWindow(connection, u"Caja 'Centro'"_s, u"CAJA1"_s);
    f.launcher.RegisterWindow(connection, u"Caja 'Centro'"_s, u"CAJA1"_s);

    QCOMPARE(windowRows(connection),
             QStringList({u"CAJA1|Caja 'Centro'"_s, u"CAJA1|Portalyx"_s, u"CAJA2|Portalyx"_s}));
}

void TestModuleLauncher::releaseTerminalRemovesOnlyItsClosedWindows()
{
    PORTALYX_FETCH_BACKEND(backend);
    Connection connection;
    const auto database = openShopDatabase(backend, connection);
    const QString insert = u"insert into navegacionventanas (identificador, nomwind) values (?, ?)"_s;
    connection.execute(insert, {u"CAJA1"_s, u"modInventario"_s}); // still open
    connection.execute(insert, {u"CAJA1"_s, u"modCitas"_s}); // its module crashed
    connection.execute(insert, {u"CAJA1"_s, u"modCitas"_s}); // listed twice
    connection.execute(insert, {u"CAJA1"_s, QVariant(QMetaType::fromType<QString>())});
    connection.execute(insert, {u"CAJA2"_s, u"modCitas"_s}); // another terminal's, not ours to judge
    connection.execute(insert, {u"CAJA2"_s, u"modInformes"_s});

    LauncherFixture f;
    f.fake.windows.openTitles = {u"modInventario"_s};
    f.launcher.ReleaseTerminal(connection, u"CAJA1"_s);

    QCOMPARE(windowRows(connection),
             QStringList({u"CAJA1|modInventario"_s, u"CAJA2|modCitas"_s, u"CAJA2|modInformes"_s}));
    // One look-up per distinct title of the terminal.
    QCOMPARE(f.fake.windows.openQueries, 2);
    QVERIFY(f.fake.windows.closeRequests.isEmpty());

    // Once the last module window is gone, the terminal has no rows left.
    f.fake.windows.openTitles.clear();
    f.launcher.ReleaseTerminal(connection, u"CAJA1"_s);
    QCOMPARE(windowRows(connection), QStringList({u"CAJA2|modCitas"_s, u"CAJA2|modInformes"_s}));
}

QTEST_GUILESS_MAIN(TestModuleLauncher)

#include "tst_modulelauncher.moc"
