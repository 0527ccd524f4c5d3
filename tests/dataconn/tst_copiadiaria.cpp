#include "common/RunState.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/LinuxProcessLauncher.h"
#include "startup/CopiaDiaria.h"
#include "TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Opens fixed parameters, or fails as an unreachable data source does.
class FixedConnector : public DataConnector
{
public:
    void Connect(const QString&, Connection& connection) override
    {
        ++calls;
        if (fail)
            throw DbError(u"No se encuentra el origen de datos «Quorvex»."_s);
        connection.open(params);
    }
    ConnectionParams params;
    bool fail = false;
    int calls = 0;
};

// The one value kept in a SQLite copy, or "" when the file is not a database holding it.
QString marker(const QString& file)
{
    ConnectionParams params;
    params.file = file;
    Connection connection;
    try {
        connection.open(params);
        return connection.query(u"select texto from marca"_s).value(0, u"texto"_s).toString();
    } catch (const DbError&) {
        return {};
    }
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCopiaDiaria : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void copiesOfTheDay_data();
    void copiesOfTheDay();
    void firstOfTheMonthKeepsLastMonthsCopy();
    void copyBesideDatabaseImpossible();
    void failedConnectCopiesNothing();
    void copiesInTheBackground_data();
    void copiesInTheBackground();

private:
    // The shop database in its own folder, the program folder with "fotos".
    std::unique_ptr<TestDatabase> m_database;
    QTemporaryDir m_program;
    QString m_fotos;
    FakePlatform m_fake;
    LinuxProcessLauncher m_processes; // pg_dump runs for real
    RunState m_estado;
    FixedConnector m_connector;

    Platform platform()
    {
        Platform p = m_fake.platform();
        return Platform {p.singleInstance, p.product, p.regional, p.windows,    p.shell,
                         m_processes,      p.clock,   p.screen,   p.workstation};
    }
    void setUpDatabase(Backend backend);
    QString beside(const QString& suffix) const { return m_database->folder() + u"/Peluqueria"_s + suffix; }
};

void TestCopiaDiaria::init()
{
    QVERIFY(m_program.isValid());
    m_fotos = m_program.filePath(u"Fotos"_s);
    QDir(m_fotos).removeRecursively();
    QVERIFY(QDir().mkpath(m_fotos));
    m_fake.product.folder = m_program.path();
    m_estado.TipoPrograma = u"PELUQUERIA"_s;
    m_connector = FixedConnector();
}

void TestCopiaDiaria::cleanup()
{
    m_database.reset();
}

void TestCopiaDiaria::setUpDatabase(Backend backend)
{
    m_database = TestDatabase::create(backend);
    m_connector.params = m_database->params();
    if (backend == Backend::SQLite) {
        // The suite's file name, "<type>.db", in another letter case than the type.
        m_connector.params.file = beside(u".db"_s);
        QVERIFY(QFile::rename(m_database->params().file, m_connector.params.file));
    }
    Connection connection;
    connection.open(m_connector.params);
    connection.execute(u"create table marca (texto text(20))"_s);
    connection.execute(u"insert into marca (texto) values ('hoy')"_s);
}

void TestCopiaDiaria::copiesOfTheDay_data()
{
    TestBackends::addColumnAndRows();
}

void TestCopiaDiaria::copiesOfTheDay()
{
    PORTALYX_FETCH_BACKEND(backend);
    setUpDatabase(backend);
    m_fake.clock.current = QDateTime(QDate(2026, 5, 14), QTime(8, 0));
    // Copies of other days, and an old copy of today's number that is replaced.
    writeFile(m_fotos + u"/PELUQUERIA13.db"_s, "ayer");
    writeFile(m_fotos + u"/PELUQUERIA14.db"_s, "mes pasado");
    if (backend == Backend::SQLite) {
        writeFile(beside(u"13.db"_s), "ayer");
        writeFile(beside(u"12.db"_s), "anteayer");
    }

    Connection connection;
    Platform p = platform();
    CopiaDiaria(m_estado, p, connection, m_connector);

    QCOMPARE(m_connector.calls, 1);
    QVERIFY(!connection.isOpen());
    QCOMPARE(readFile(m_fotos + u"/PELUQUERIA13.db"_s), QByteArray("ayer"));
    const QString today = m_fotos + u"/PELUQUERIA14.db"_s;
    if (backend == Backend::SQLite) {
        QCOMPARE(marker(beside(u"14.db"_s)), u"hoy"_s);
        QCOMPARE(marker(today), u"hoy"_s);
        QVERIFY(!QFile::exists(beside(u"13.db"_s)));
        QCOMPARE(readFile(beside(u"12.db"_s)), QByteArray("anteayer"));
        QCOMPARE(marker(beside(u".db"_s)), u"hoy"_s);
    } else {
        // A pg_dump archive in custom format; nothing else is written.
        QVERIFY(readFile(today).startsWith("PGDMP"));
        QCOMPARE(QDir(m_fotos).entryList(QDir::Files).size(), 2);
    }
}

void TestCopiaDiaria::firstOfTheMonthKeepsLastMonthsCopy()
{
    setUpDatabase(Backend::SQLite);
    m_fake.clock.current = QDateTime(QDate(2026, 6, 1), QTime(8, 0));
    writeFile(beside(u"31.db"_s), "31 de mayo");

    Connection connection;
    Platform p = platform();
    CopiaDiaria(m_estado, p, connection, m_connector);

    QCOMPARE(marker(beside(u"1.db"_s)), u"hoy"_s);
    QCOMPARE(marker(m_fotos + u"/PELUQUERIA1.db"_s), u"hoy"_s);
    QCOMPARE(readFile(beside(u"31.db"_s)), QByteArray("31 de mayo"));
}

void TestCopiaDiaria::copyBesideDatabaseImpossible()
{
    setUpDatabase(Backend::SQLite);
    m_fake.clock.current = QDateTime(QDate(2026, 5, 20), QTime(8, 0));
    // A folder where today's copy would go: the copy beside the database fails.
    QVERIFY(QDir().mkpath(beside(u"20.db"_s)));
    writeFile(beside(u"19.db"_s), "ayer");

    Connection connection;
    Platform p = platform();
    CopiaDiaria(m_estado, p, connection, m_connector);

    QVERIFY(QFileInfo(beside(u"20.db"_s)).isDir());
    QCOMPARE(marker(m_fotos + u"/PELUQUERIA20.db"_s), u"hoy"_s);
    QVERIFY(!QFile::exists(beside(u"19.db"_s)));
    // No temporary file is left beside the database or in fotos.
    QCOMPARE(QDir(m_fotos).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QCOMPARE(QDir(m_database->folder()).entryList(QDir::Files | QDir::Hidden),
             QStringList({u"Peluqueria.db"_s}));
}

void TestCopiaDiaria::failedConnectCopiesNothing()
{
    setUpDatabase(Backend::SQLite);
    m_fake.clock.current = QDateTime(QDate(2026, 5, 14), QTime(8, 0));
    writeFile(beside(u"13.db"_s), "ayer");
    m_connector.fail = true;

    Connection connection;
    Platform p = platform();
    CopiaDiaria(m_estado, p, connection, m_connector);

    QVERIFY(!QFile::exists(beside(u"14.db"_s)));
    QVERIFY(QFile::exists(beside(u"13.db"_s)));
    QVERIFY(QDir(m_fotos).isEmpty());
}

void TestCopiaDiaria::copiesInTheBackground_data()
{
    TestBackends::addColumnAndRows();
}

// The start's copies: the connect test at once (or the open connection), the
// copies in their own thread, started at once or when asked. Waiting gives the same copies as CopiaDiaria, with no temporary
// file left; destroying the owner waits for the copies too. A failed connect
// starts nothing.
void TestCopiaDiaria::copiesInTheBackground()
{
    PORTALYX_FETCH_BACKEND(backend);
    setUpDatabase(backend);
    m_fake.clock.current = QDateTime(QDate(2026, 5, 14), QTime(8, 0));
    if (backend == Backend::SQLite)
        writeFile(beside(u"13.db"_s), "ayer");

    Connection connection;
    Platform p = platform();
    {
        QObject owner;
        CopiaDiariaEnMarcha* copia = IniciarCopiaDiaria(m_estado, p, connection, m_connector, &owner);
        QVERIFY(copia != nullptr);
        QCOMPARE(copia->parent(), &owner);
        QCOMPARE(m_connector.calls, 1);
        QVERIFY(!connection.isOpen());
        QVERIFY(copia->Esperar());
        QVERIFY(copia->Esperar());
    }
    const QString today = m_fotos + u"/PELUQUERIA14.db"_s;
    if (backend == Backend::SQLite) {
        QCOMPARE(marker(beside(u"14.db"_s)), u"hoy"_s);
        QCOMPARE(marker(today), u"hoy"_s);
        QVERIFY(!QFile::exists(beside(u"13.db"_s)));
        QCOMPARE(QDir(m_database->folder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({u"Peluqueria.db"_s, u"Peluqueria14.db"_s}));
    } else {
        QVERIFY(readFile(today).startsWith("PGDMP"));
    }
    QCOMPARE(QDir(m_fotos).entryList(QDir::Files | QDir::Hidden), QStringList({u"PELUQUERIA14.db"_s}));

    m_fake.clock.current = QDateTime(QDate(2026, 5, 15), QTime(8, 0));
    {
        QObject owner;
        QVERIFY(IniciarCopiaDiaria(m_estado, p, connection, m_connector, &owner) != nullptr);
    }
    QVERIFY(QFile::exists(m_fotos + u"/PELUQUERIA15.db"_s));

    // Prepared, the copies wait to be started (the start does so after its
    // first window, or before the upgrade changes the structure).
    m_fake.clock.current = QDateTime(QDate(2026, 5, 17), QTime(8, 0));
    {
        QObject owner;
        CopiaDiariaEnMarcha* copia = PrepararCopiaDiaria(m_estado, p, connection, m_connector, &owner);
        QVERIFY(copia != nullptr);
        QTest::qWait(50);
        QVERIFY(!QFile::exists(m_fotos + u"/PELUQUERIA17.db"_s));
        QVERIFY(copia->Esperar());
        QVERIFY(QFile::exists(m_fotos + u"/PELUQUERIA17.db"_s));
    }

    m_connector.fail = true;
    // An open connection names what to copy: the data source is not opened
    // again (a second password exchange with a server) and the connection stays open.
    m_fake.clock.current = QDateTime(QDate(2026, 5, 18), QTime(8, 0));
    {
        Connection abierta;
        abierta.open(m_connector.params);
        const int llamadas = m_connector.calls;
        QObject owner;
        CopiaDiariaEnMarcha* copia = PrepararCopiaDiaria(m_estado, p, abierta, m_connector, &owner);
        QVERIFY(copia != nullptr);
        QCOMPARE(m_connector.calls, llamadas);
        QVERIFY(abierta.isOpen());
        QVERIFY(copia->Esperar());
        QVERIFY(QFile::exists(m_fotos + u"/PELUQUERIA18.db"_s));
        QCOMPARE(abierta.countRows(u"select texto from marca"_s), 1);
    }

    m_fake.clock.current = QDateTime(QDate(2026, 5, 16), QTime(8, 0));
    QObject owner;
    QCOMPARE(IniciarCopiaDiaria(m_estado, p, connection, m_connector, &owner), nullptr);
    QCOMPARE(PrepararCopiaDiaria(m_estado, p, connection, m_connector, &owner), nullptr);
    QVERIFY(owner.children().isEmpty());
    QVERIFY(!QFile::exists(m_fotos + u"/PELUQUERIA16.db"_s));
}

QTEST_GUILESS_MAIN(TestCopiaDiaria)
#include "tst_copiadiaria.moc"
