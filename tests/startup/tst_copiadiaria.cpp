#include "common/RunState.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/DatabaseCopy.h"
#include "db/DbError.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxProcessLauncher.h"
#include "startup/CopiaDiaria.h"
#include "startup/CopyPlaces.h"
#include "TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Opens fixed parameters, or fails as an unreachable data source does.
class FixedConnector : public DataConnector
{
public:
    void Connect(ProgramType, Connection& connection) override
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

// A copy the program wrote on another day, holding `text` as its marker.
void writeCopy(const QString& path, const QString& text)
{
    const auto other = TestDatabase::create(Backend::SQLite);
    {
        Connection connection;
        connection.open(other->params());
        connection.execute(u"create table opciones (nombre text(50))"_s);
        connection.execute(u"create table marca (texto text(20))"_s);
        connection.execute(u"insert into marca (texto) values (?)"_s, {text});
    }
    LinuxProcessLauncher processes;
    LinuxClock clock;
    DatabaseCopy::snapshot(other->params(), path, processes, clock);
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
    void copyBesideDatabaseImpossible_data();
    void copyBesideDatabaseImpossible();
    void notAShopsDatabase_data();
    void notAShopsDatabase();
    void onlyOwnCopiesAreTouched();
    void failedConnectCopiesNothing();
    void copiesInTheBackground_data();
    void copiesInTheBackground();
    void outsideFolder_data();
    void outsideFolder();
    void outsideFolderUnavailable_data();
    void outsideFolderUnavailable();

private:
    // The shop database in its own folder, the program folder with "fotos".
    std::unique_ptr<TestDatabase> m_database;
    QTemporaryDir m_program;
    QString m_photos;
    FakePlatform m_fake;
    LinuxProcessLauncher m_processes; // pg_dump runs for real
    RunState m_state;
    FixedConnector m_connector;

    Platform platform()
    {
        Platform p = m_fake.platform();
        return Platform {p.singleInstance, p.product, p.regionalSettings, p.windows, p.shell,     m_processes,
                         p.clock,          p.screen,  p.workstation,      p.touch,   p.visibility};
    }
    void setUpDatabase(Backend backend);
    QString beside(const QString& suffix) const { return m_database->folder() + u"/Peluqueria"_s + suffix; }
};

void TestCopiaDiaria::init()
{
    QVERIFY(m_program.isValid());
    m_photos = m_program.filePath(u"Fotos"_s);
    QDir(m_photos).removeRecursively();
    QVERIFY(QDir().mkpath(m_photos));
    m_fake.product.folder = m_program.path();
    m_state.TipoPrograma = ProgramType::Peluqueria;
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
    connection.execute(u"create table opciones (nombre text(50))"_s);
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
    writeCopy(m_photos + u"/PELUQUERIA13.db"_s, u"ayer"_s);
    writeCopy(m_photos + u"/PELUQUERIA14.db"_s, u"mes pasado"_s);
    if (backend == Backend::SQLite) {
        writeCopy(beside(u"13.db"_s), u"ayer"_s);
        writeCopy(beside(u"12.db"_s), u"anteayer"_s);
    }

    Connection connection;
    Platform p = platform();
    CopiaDiaria(m_state, p, connection, m_connector);

    QCOMPARE(m_connector.calls, 1);
    QVERIFY(!connection.isOpen());
    QCOMPARE(marker(m_photos + u"/PELUQUERIA13.db"_s), u"ayer"_s);
    const QString today = m_photos + u"/PELUQUERIA14.db"_s;
    if (backend == Backend::SQLite) {
        QCOMPARE(marker(beside(u"14.db"_s)), u"hoy"_s);
        QCOMPARE(marker(today), u"hoy"_s);
        QVERIFY(!QFile::exists(beside(u"13.db"_s)));
        QCOMPARE(marker(beside(u"12.db"_s)), u"anteayer"_s);
        QCOMPARE(marker(beside(u".db"_s)), u"hoy"_s);
    } else {
        // A pg_dump archive in custom format; nothing else is written.
        QVERIFY(readFile(today).startsWith("PGDMP"));
        QCOMPARE(QDir(m_photos).entryList(QDir::Files).size(), 2);
    }
}

void TestCopiaDiaria::firstOfTheMonthKeepsLastMonthsCopy()
{
    setUpDatabase(Backend::SQLite);
    m_fake.clock.current = QDateTime(QDate(2026, 6, 1), QTime(8, 0));
    writeCopy(beside(u"31.db"_s), u"31 de mayo"_s);

    Connection connection;
    Platform p = platform();
    CopiaDiaria(m_state, p, connection, m_connector);

    QCOMPARE(marker(beside(u"1.db"_s)), u"hoy"_s);
    QCOMPARE(marker(m_photos + u"/PELUQUERIA1.db"_s), u"hoy"_s);
    QCOMPARE(marker(beside(u"31.db"_s)), u"31 de mayo"_s);
}

void TestCopiaDiaria::copyBesideDatabaseImpossible_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("folder in the way") << false;
    QTest::newRow("disk full") << true;
}

// Today's copy beside the database cannot be written: the program folder
// still gets one when it can, and yesterday's copy stays, since today's is
// not there to take its place.
void TestCopiaDiaria::copyBesideDatabaseImpossible()
{
    QFETCH(bool, diskFull);
    setUpDatabase(Backend::SQLite);
    {
        // Enough rows that a copy does not fit in the space left.
        Connection connection;
        connection.open(m_connector.params);
        connection.execute(u"create table relleno (texto text)"_s);
        Transaction tr(connection);
        for (int i = 0; i < 200; ++i)
            connection.execute(u"insert into relleno (texto) values (?)"_s,
                               {QString(1000, QChar(u'a' + i % 26))});
        tr.commit();
    }
    m_fake.clock.current = QDateTime(QDate(2026, 5, 20), QTime(8, 0));
    writeCopy(beside(u"19.db"_s), u"ayer"_s);
    if (!diskFull) // a folder where today's copy would go
        QVERIFY(QDir().mkpath(beside(u"20.db"_s)));

    Connection connection;
    Platform p = platform();
    rlimit before {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto signal = ::signal(SIGXFSZ, SIG_IGN);
    if (diskFull) {
        rlimit limit = before;
        limit.rlim_cur = 64 * 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    const bool copied = CopiaDiaria(m_state, p, connection, m_connector);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, signal);

    QCOMPARE(marker(beside(u"19.db"_s)), u"ayer"_s);
    QCOMPARE(copied, !diskFull);
    QStringList inPhotos;
    if (diskFull) {
        QVERIFY(!QFile::exists(beside(u"20.db"_s)));
    } else {
        QVERIFY(QFileInfo(beside(u"20.db"_s)).isDir());
        QCOMPARE(marker(m_photos + u"/PELUQUERIA20.db"_s), u"hoy"_s);
        inPhotos.append(u"PELUQUERIA20.db"_s);
    }
    // No temporary file is left beside the database or in fotos.
    QCOMPARE(QDir(m_photos).entryList(QDir::Files | QDir::Hidden), inPhotos);
    QCOMPARE(QDir(m_database->folder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList {u"Peluqueria.db"_s, u"Peluqueria19.db"_s}));
}

// A database that is not a shop's (an empty file, a database without the
// shop's tables) is never copied over the copies, which all stay.
void TestCopiaDiaria::notAShopsDatabase_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<bool>("emptyFile");
    QTest::newRow("empty file") << Backend::SQLite << true;
    QTest::newRow("sqlite without the shop's tables") << Backend::SQLite << false;
    QTest::newRow("postgresql without the shop's tables") << Backend::PostgreSQL << false;
}

void TestCopiaDiaria::notAShopsDatabase()
{
    QFETCH(Backend, backend);
    QFETCH(bool, emptyFile);
    if (backend == Backend::PostgreSQL)
        PORTALYX_REQUIRE_POSTGRES();
    m_database = TestDatabase::create(backend);
    m_connector.params = m_database->params();
    if (backend == Backend::SQLite) {
        m_connector.params.file = beside(u".db"_s);
        QVERIFY(QFile::rename(m_database->params().file, m_connector.params.file));
        writeCopy(beside(u"13.db"_s), u"ayer"_s);
        writeCopy(beside(u"14.db"_s), u"esta mañana"_s);
    }
    if (!emptyFile) {
        Connection connection;
        connection.open(m_connector.params);
        connection.execute(u"create table notas (texto text(20))"_s);
    }
    writeCopy(m_photos + u"/PELUQUERIA14.db"_s, u"esta mañana"_s);
    m_fake.clock.current = QDateTime(QDate(2026, 5, 14), QTime(12, 0));

    Connection connection;
    Platform p = platform();
    QVERIFY(!CopiaDiaria(m_state, p, connection, m_connector));
    QObject owner;
    QCOMPARE(startDailyCopy(m_state, p, connection, m_connector, &owner), nullptr);

    QCOMPARE(marker(m_photos + u"/PELUQUERIA14.db"_s), u"esta mañana"_s);
    if (backend == Backend::SQLite) {
        QCOMPARE(marker(beside(u"13.db"_s)), u"ayer"_s);
        QCOMPARE(marker(beside(u"14.db"_s)), u"esta mañana"_s);
    }
}

// Files beside the database that have a copy's name but that the program did
// not write (another shop's database, a document) are never removed nor
// overwritten; the day's copies that can be written still are.
void TestCopiaDiaria::onlyOwnCopiesAreTouched()
{
    setUpDatabase(Backend::SQLite);
    m_fake.clock.current = QDateTime(QDate(2026, 5, 16), QTime(8, 0));
    writeFile(beside(u"15.db"_s), "el salón del día 15");
    writeFile(beside(u"16.db"_s), "el salón del día 16");
    writeFile(m_photos + u"/PELUQUERIA16.db"_s, "una foto");

    Connection connection;
    Platform p = platform();
    CopiaDiaria(m_state, p, connection, m_connector);

    QCOMPARE(readFile(beside(u"15.db"_s)), QByteArray("el salón del día 15"));
    QCOMPARE(readFile(beside(u"16.db"_s)), QByteArray("el salón del día 16"));
    // Today's beside copy could not take its name: the program folder's copy
    // is taken from the database itself, where the name is not taken either.
    QCOMPARE(readFile(m_photos + u"/PELUQUERIA16.db"_s), QByteArray("una foto"));
    QCOMPARE(QDir(m_photos).entryList(QDir::Files | QDir::Hidden), QStringList {u"PELUQUERIA16.db"_s});

    QVERIFY(QFile::remove(m_photos + u"/PELUQUERIA16.db"_s));
    QVERIFY(CopiaDiaria(m_state, p, connection, m_connector));
    QCOMPARE(marker(m_photos + u"/PELUQUERIA16.db"_s), u"hoy"_s);
    QCOMPARE(readFile(beside(u"15.db"_s)), QByteArray("el salón del día 15"));
}

void TestCopiaDiaria::failedConnectCopiesNothing()
{
    setUpDatabase(Backend::SQLite);
    m_fake.clock.current = QDateTime(QDate(2026, 5, 14), QTime(8, 0));
    writeCopy(beside(u"13.db"_s), u"ayer"_s);
    m_connector.fail = true;

    Connection connection;
    Platform p = platform();
    CopiaDiaria(m_state, p, connection, m_connector);

    QVERIFY(!QFile::exists(beside(u"14.db"_s)));
    QVERIFY(QFile::exists(beside(u"13.db"_s)));
    QVERIFY(QDir(m_photos).isEmpty());
}

void TestCopiaDiaria::copiesInTheBackground_data()
{
    TestBackends::addColumnAndRows();
}

// The start's copies: the connect test at once (or the open connection), the
// copies in their own thread, started at once or when asked. Waiting gives the same copies as CopiaDiaria,
// with no temporary file left; destroying the owner waits for the copies too. A failed connect starts
// nothing.
void TestCopiaDiaria::copiesInTheBackground()
{
    PORTALYX_FETCH_BACKEND(backend);
    setUpDatabase(backend);
    m_fake.clock.current = QDateTime(QDate(2026, 5, 14), QTime(8, 0));
    if (backend == Backend::SQLite)
        writeCopy(beside(u"13.db"_s), u"ayer"_s);

    Connection connection;
    Platform p = platform();
    {
        QObject owner;
        DailyCopyRun* copy = startDailyCopy(m_state, p, connection, m_connector, &owner);
        QVERIFY(copy != nullptr);
        QCOMPARE(copy->parent(), &owner);
        QCOMPARE(m_connector.calls, 1);
        QVERIFY(!connection.isOpen());
        QVERIFY(copy->waitFor());
        QVERIFY(copy->waitFor());
    }
    const QString today = m_photos + u"/PELUQUERIA14.db"_s;
    if (backend == Backend::SQLite) {
        QCOMPARE(marker(beside(u"14.db"_s)), u"hoy"_s);
        QCOMPARE(marker(today), u"hoy"_s);
        QVERIFY(!QFile::exists(beside(u"13.db"_s)));
        QCOMPARE(QDir(m_database->folder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({u"Peluqueria.db"_s, u"Peluqueria14.db"_s}));
    } else {
        QVERIFY(readFile(today).startsWith("PGDMP"));
    }
    QCOMPARE(QDir(m_photos).entryList(QDir::Files | QDir::Hidden), QStringList({u"PELUQUERIA14.db"_s}));

    m_fake.clock.current = QDateTime(QDate(2026, 5, 15), QTime(8, 0));
    {
        QObject owner;
        QVERIFY(startDailyCopy(m_state, p, connection, m_connector, &owner) != nullptr);
    }
    QVERIFY(QFile::exists(m_photos + u"/PELUQUERIA15.db"_s));

    // Prepared, the copies wait to be started (the start does so after its
    // first window, or before the upgrade changes the structure).
    m_fake.clock.current = QDateTime(QDate(2026, 5, 17), QTime(8, 0));
    {
        QObject owner;
        DailyCopyRun* copy = prepareDailyCopy(m_state, p, connection, m_connector, &owner);
        QVERIFY(copy != nullptr);
        QTest::qWait(50);
        QVERIFY(!QFile::exists(m_photos + u"/PELUQUERIA17.db"_s));
        QVERIFY(copy->waitFor());
        QVERIFY(QFile::exists(m_photos + u"/PELUQUERIA17.db"_s));
    }

    m_connector.fail = true;
    // An open connection names what to copy: the data source is not opened
    // again (a second password exchange with a server) and the connection stays open.
    m_fake.clock.current = QDateTime(QDate(2026, 5, 18), QTime(8, 0));
    {
        Connection open;
        open.open(m_connector.params);
        const int calls = m_connector.calls;
        QObject owner;
        DailyCopyRun* copy = prepareDailyCopy(m_state, p, open, m_connector, &owner);
        QVERIFY(copy != nullptr);
        QCOMPARE(m_connector.calls, calls);
        QVERIFY(open.isOpen());
        QVERIFY(copy->waitFor());
        QVERIFY(QFile::exists(m_photos + u"/PELUQUERIA18.db"_s));
        QCOMPARE(open.countRows(u"select texto from marca"_s), 1);
    }

    m_fake.clock.current = QDateTime(QDate(2026, 5, 16), QTime(8, 0));
    QObject owner;
    QCOMPARE(startDailyCopy(m_state, p, connection, m_connector, &owner), nullptr);
    QCOMPARE(prepareDailyCopy(m_state, p, connection, m_connector, &owner), nullptr);
    QVERIFY(owner.children().isEmpty());
    QVERIFY(!QFile::exists(m_photos + u"/PELUQUERIA16.db"_s));
}

void TestCopiaDiaria::outsideFolder_data()
{
    TestBackends::addColumnAndRows();
}

// The outside folder gets the day's copy, marked, one per day of the month.
void TestCopiaDiaria::outsideFolder()
{
    PORTALYX_FETCH_BACKEND(backend);
    setUpDatabase(backend);
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    m_fake.clock.current = QDateTime(QDate(2026, 5, 14), QTime(8, 0));
    writeCopy(outside.filePath(u"PELUQUERIA14.db"_s), u"mes pasado"_s);
    writeCopy(outside.filePath(u"PELUQUERIA13.db"_s), u"ayer"_s);

    Connection connection;
    Platform p = platform();
    QVERIFY(CopiaDiaria(m_state, p, connection, m_connector, outside.path()));
    const QString today = outside.filePath(u"PELUQUERIA14.db"_s);
    QVERIFY(DatabaseCopy::isCopy(today));
    QCOMPARE(readFile(today), readFile(m_photos + u"/PELUQUERIA14.db"_s));
    QCOMPARE(QFile::permissions(today), QFile::permissions(m_photos + u"/PELUQUERIA14.db"_s));
    QCOMPARE(marker(outside.filePath(u"PELUQUERIA13.db"_s)), u"ayer"_s);
}

void TestCopiaDiaria::outsideFolderUnavailable_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << u"copias-externas"_s << u"no existe"_s;
    QTest::newRow("a file") << u"archivo"_s << u"no es una carpeta"_s;
    // A folder under /mnt on the system disk, not a mount point.
    QTest::newRow("not mounted") << u"/mnt"_s << u"no está montada"_s;
}

// A folder that cannot take the copy is neither created nor filled, and the
// day's other copies are made all the same.
void TestCopiaDiaria::outsideFolderUnavailable()
{
    QFETCH(QString, folder);
    QFETCH(QString, problem);
    setUpDatabase(Backend::SQLite);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString path = folder.startsWith(u'/') ? folder : base.filePath(folder);
    if (folder == u"/mnt"_s && QStorageInfo(path).rootPath() == path)
        QSKIP("/mnt is a mount point on this machine");
    if (folder == u"archivo"_s)
        writeFile(path, "no es una carpeta");
    const auto reason = CopyPlaces::outsideFolderProblem(path);
    QVERIFY(reason);
    QVERIFY2(reason->contains(problem), qPrintable(*reason));

    const QStringList before = QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    m_fake.clock.current = QDateTime(QDate(2026, 5, 14), QTime(8, 0));
    Connection connection;
    Platform p = platform();
    QObject owner;
    DailyCopyRun* copy = startDailyCopy(m_state, p, connection, m_connector, &owner, path);
    QVERIFY(copy);
    QVERIFY(copy->waitFor());
    QVERIFY(QFile::exists(m_photos + u"/PELUQUERIA14.db"_s));
    QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(!QFile::exists(path + u"/PELUQUERIA14.db"_s));
    // The staff is told why, once a day: the day's next start says nothing.
    QVERIFY2(copy->notice().contains(problem), qPrintable(copy->notice()));
    QVERIFY(copy->notice().contains(u"carpeta externa"_s));
    QVERIFY(CopiaDiaria(m_state, p, connection, m_connector, path));
    DailyCopyRun* again = startDailyCopy(m_state, p, connection, m_connector, &owner, path);
    QVERIFY(again);
    QVERIFY(again->notice().isEmpty());
    QVERIFY(!CopyPlaces::reportOutsideSkipOnce(p.product, m_fake.clock.current.date()));
    QVERIFY(CopyPlaces::reportOutsideSkipOnce(p.product, m_fake.clock.current.date().addDays(1)));
}

QTEST_GUILESS_MAIN(TestCopiaDiaria)
#include "tst_copiadiaria.moc"
