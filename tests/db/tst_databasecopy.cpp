#include "db/Connection.h"
#include "db/DatabaseCopy.h"
#include "db/DbError.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxProcessLauncher.h"
#include "TestDatabases.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A sale is a header row and its lines, written in one transaction: a copy
// holds a consistent row set when every header has exactly its lines.
void writeSale(Connection& c, int number)
{
    Transaction tr(c);
    c.execute(u"insert into cabecera (num, lineas) values (?, 3)"_s, {number});
    for (int line = 1; line <= 3; ++line)
        c.execute(u"insert into detalle (num, linea) values (?, ?)"_s, {number, line});
    tr.commit();
}

void createSalesTables(Connection& c)
{
    c.execute(u"create table cabecera (num integer, lineas integer)"_s);
    c.execute(u"create table detalle (num integer, linea integer)"_s);
}

// Number of complete sales in `c`; fails the test when the rows do not match.
qint64 completeSales(Connection& c)
{
    const qint64 headers = c.countRows(u"select * from cabecera"_s);
    const qint64 lines = c.countRows(u"select * from detalle"_s);
    if (lines != headers * 3)
        qFatal("inconsistent copy: %lld headers, %lld lines", headers, lines);
    return headers;
}

QString sqliteIntegrity(const QString& file)
{
    ConnectionParams params;
    params.file = file;
    Connection c;
    c.open(params);
    QSqlQuery q(c.database());
    return q.exec(u"pragma integrity_check"_s) && q.next() ? q.value(0).toString() : u"failed"_s;
}

// An older copy the program wrote, as far as its mark goes (an archive's header).
const QByteArray kOldCopy = QByteArrayLiteral("PGDMP an older copy");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t modeOf(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestDatabaseCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Copies taken between and during other connections' writes are complete,
    // pass the integrity check and hold only committed sales.
    void sqliteCopyWhileOthersWrite()
    {
        const auto db = TestDatabase::create(Backend::SQLite);
        Connection writer;
        writer.open(db->params());
        createSalesTables(writer);
        const QString folder = db->folder() + u"/copias d'hoy #1"_s;
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + u"/tienda 5 d'Ana.db"_s;
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(kOldCopy);
        old.close();

        LinuxProcessLauncher processes;
        for (int round = 1; round <= 4; ++round) {
            for (int i = 0; i < 25; ++i)
                writeSale(writer, round * 100 + i);
            // Another connection is in the middle of a sale while the copy is taken.
            Connection busy;
            busy.open(db->params());
            Transaction pending(busy);
            busy.execute(u"insert into cabecera (num, lineas) values (-1, 3)"_s);

            DatabaseCopy::snapshot(db->params(), target, processes, clock);

            QCOMPARE(sqliteIntegrity(target), u"ok"_s);
            ConnectionParams copyParams;
            copyParams.file = target;
            Connection copy;
            copy.open(copyParams);
            QCOMPARE(completeSales(copy), round * 25);
            QCOMPARE(copy.countRows(u"select * from cabecera where num = -1"_s), 0);
        }
        QCOMPARE(completeSales(writer), 100);
        QStringList left = filesIn(folder);
        left.removeAll(u"tienda 5 d'Ana.db-wal"_s); // the copy was opened above
        left.removeAll(u"tienda 5 d'Ana.db-shm"_s);
        QCOMPARE(left, QStringList {u"tienda 5 d'Ana.db"_s});
    }

    // A copy cut short leaves its temporary file: the next copy removes one
    // not written to for an hour by the platform's clock, and leaves a
    // younger one, which may be another workstation's copy still being written.
    void leftoverTemporariesGo()
    {
        const auto db = TestDatabase::create(Backend::SQLite);
        {
            Connection c;
            c.open(db->params());
            createSalesTables(c);
        }
        const QString folder = db->folder() + u"/copias [1]"_s;
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + u"/tienda5.db"_s;
        // The clock stands a day ahead of the files' times.
        FakeClock later;
        later.current = QDateTime::currentDateTime().addDays(1);
        const auto leave = [&](const QString& name, int minutesOld) {
            QFile f(folder + u'/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("half a copy");
            QVERIFY(f.flush());
            QVERIFY(
                f.setFileTime(later.current.addSecs(-60 * minutesOld), QFileDevice::FileModificationTime));
        };
        leave(u".tienda5.db.0123456789ab.tmp"_s, 61);
        leave(u".tienda5.db.0123456789ab.tmp-journal"_s, 61);
        leave(u".tienda5.db.ba9876543210.tmp"_s, 59);
        leave(u".otra.db.0123456789ab.tmp"_s, 120);

        LinuxProcessLauncher processes;
        DatabaseCopy::snapshot(db->params(), target, processes, later);

        QCOMPARE(filesIn(folder),
                 (QStringList {u".otra.db.0123456789ab.tmp"_s, u".tienda5.db.ba9876543210.tmp"_s,
                               u"tienda5.db"_s}));
    }

    // No room for the copy (a file size limit stands in for a full disk, and
    // holds for root too): the copy fails with a message, the previous copy
    // stays as it was, and no partial file is left beside it.
    void noRoomLeavesNothing_data() { TestBackends::addColumnAndRows(); }
    void noRoomLeavesNothing()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        {
            Connection c;
            c.open(db->params());
            createSalesTables(c);
            c.execute(u"create table relleno (texto text)"_s);
            // Text that does not compress, so that pg_dump's copy is large too.
            QRandomGenerator chance(5);
            Transaction tr(c);
            for (int i = 0; i < 400; ++i) {
                QString text(1000, Qt::Uninitialized);
                for (QChar& letter : text)
                    letter = QChar(u'!' + chance.bounded(90));
                c.execute(u"insert into relleno (texto) values (?)"_s, {text});
            }
            tr.commit();
        }
        const QString folder = db->folder() + u"/copias"_s;
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + u"/tienda5.db"_s;
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(kOldCopy), kOldCopy.size());
        old.close();

        LinuxProcessLauncher processes;
        rlimit original {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &original), 0);
        const auto signal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = original;
        limit.rlim_cur = 64 * 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        QString error;
        try {
            DatabaseCopy::snapshot(db->params(), target, processes, clock);
        } catch (const DbError& e) {
            error = e.text();
        }
        ::setrlimit(RLIMIT_FSIZE, &original);
        ::signal(SIGXFSZ, signal);

        QVERIFY2(error.startsWith(u"No se ha podido copiar la base de datos en "_s + target),
                 qPrintable(error));
        QCOMPARE(filesIn(folder), QStringList {u"tienda5.db"_s});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), kOldCopy);
    }

    void sqliteCopyFailures()
    {
        const auto db = TestDatabase::create(Backend::SQLite);
        {
            Connection c;
            c.open(db->params());
            createSalesTables(c);
        }
        FakeProcessLauncher processes;
        const QString folder = db->folder() + u"/copias"_s;
        QVERIFY(QDir().mkpath(folder));

        // The target cannot be replaced (a folder of that name): no partial file stays.
        const QString blocked = folder + u"/tienda5.db"_s;
        QVERIFY(QDir().mkpath(blocked + u"/dentro"_s));
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseCopy::snapshot(db->params(), blocked, processes, clock));
        QCOMPARE(filesIn(folder), QStringList {u"tienda5.db"_s});

        // A folder that does not exist.
        QVERIFY_THROWS_EXCEPTION(
            DbError, DatabaseCopy::snapshot(db->params(), folder + u"/nada/tienda5.db"_s, processes, clock));
        QVERIFY(!QFile::exists(folder + u"/nada"_s));

        // A source that is missing is an error, and neither file appears.
        ConnectionParams missing;
        missing.file = db->folder() + u"/no existe.db"_s;
        try {
            DatabaseCopy::snapshot(missing, folder + u"/copia.db"_s, processes, clock);
            QFAIL("no error for a missing source");
        } catch (const DbError& e) {
            QVERIFY2(e.text().contains(u"no existe.db"_s), qPrintable(e.text()));
        }
        QVERIFY(!QFile::exists(missing.file));
        QCOMPARE(filesIn(folder), QStringList {u"tienda5.db"_s});
        QVERIFY(processes.runs.isEmpty());
    }

    // A file that has a copy's name but that the program did not write (a
    // shop database, a document) is never replaced, by a snapshot or a plain
    // copy; a copy the program wrote is, and carries the mark.
    void onlyCopiesAreReplaced_data()
    {
        QTest::addColumn<bool>("sqliteDatabase");
        QTest::newRow("another database") << true;
        QTest::newRow("a document") << false;
    }
    void onlyCopiesAreReplaced()
    {
        QFETCH(bool, sqliteDatabase);
        const auto db = TestDatabase::create(Backend::SQLite);
        {
            Connection c;
            c.open(db->params());
            createSalesTables(c);
        }
        LinuxProcessLauncher processes;
        const QString folder = db->folder() + u"/copias"_s;
        QVERIFY(QDir().mkpath(folder));
        const QString foreign = folder + u"/salon15.db"_s;
        if (sqliteDatabase) {
            const auto other = TestDatabase::create(Backend::SQLite);
            Connection c;
            c.open(other->params());
            c.execute(u"create table clientes (nombre text(50))"_s);
            c.close();
            QVERIFY(QFile::copy(other->params().file, foreign));
        } else {
            QFile f(foreign);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("presupuesto del día 15");
        }
        const QByteArray before = readAll(foreign);
        QVERIFY(!DatabaseCopy::isCopy(foreign));

        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseCopy::snapshot(db->params(), foreign, processes, clock));
        const QString copy = folder + u"/tienda15.db"_s;
        DatabaseCopy::snapshot(db->params(), copy, processes, clock);
        QVERIFY(DatabaseCopy::isCopy(copy));
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseCopy::copyFinished(copy, foreign, clock));
        QCOMPARE(readAll(foreign), before);
        QCOMPARE(filesIn(folder), (QStringList {u"salon15.db"_s, u"tienda15.db"_s}));
        // Only a copy is copied on as a copy.
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseCopy::copyFinished(foreign, folder + u"/otra.db"_s, clock));

        // The program's own copy is replaced, by either.
        DatabaseCopy::snapshot(db->params(), copy, processes, clock);
        const QString second = folder + u"/tienda16.db"_s;
        DatabaseCopy::copyFinished(copy, second, clock);
        DatabaseCopy::copyFinished(copy, second, clock);
        QCOMPARE(readAll(second), readAll(copy));
        QCOMPARE(sqliteIntegrity(second), u"ok"_s);
    }

    // A copy is as private as the database: a SQLite copy takes the file's
    // permissions, a plain copy of it too, an archive is its owner's only (its
    // group's too in a folder shared through the set-group-id bit).
    void copiesAreAsPrivateAsTheDatabase_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<int>("databaseMode");
        QTest::addColumn<bool>("sharedFolder");
        QTest::addColumn<int>("copyMode");
        QTest::newRow("sqlite 0600") << Backend::SQLite << 0600 << false << 0600;
        QTest::newRow("sqlite 0640") << Backend::SQLite << 0640 << false << 0640;
        QTest::newRow("sqlite 0660, shared folder") << Backend::SQLite << 0660 << true << 0660;
        QTest::newRow("archive") << Backend::PostgreSQL << 0 << false << 0600;
        QTest::newRow("archive, shared folder") << Backend::PostgreSQL << 0 << true << 0660;
    }
    void copiesAreAsPrivateAsTheDatabase()
    {
        QFETCH(Backend, backend);
        QFETCH(int, databaseMode);
        QFETCH(bool, sharedFolder);
        QFETCH(int, copyMode);
        if (backend == Backend::PostgreSQL)
            PORTALYX_REQUIRE_POSTGRES();
        const mode_t umaskBefore = ::umask(022);
        const auto restoreUmask = qScopeGuard([&] { ::umask(umaskBefore); });
        const auto db = TestDatabase::create(backend);
        {
            Connection c;
            c.open(db->params());
            createSalesTables(c);
        }
        if (backend == Backend::SQLite)
            QCOMPARE(::chmod(QFile::encodeName(db->params().file).constData(), mode_t(databaseMode)), 0);
        const QString folder = db->folder() + u"/copias"_s;
        QVERIFY(QDir().mkpath(folder));
        if (sharedFolder)
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 02770), 0);
        LinuxProcessLauncher processes;
        const QString target = folder + u"/tienda5.db"_s;
        DatabaseCopy::snapshot(db->params(), target, processes, clock);
        QCOMPARE(int(modeOf(target)), copyMode);
        if (backend == Backend::SQLite) {
            const QString second = folder + u"/TIENDA5.db"_s;
            DatabaseCopy::copyFinished(target, second, clock);
            QCOMPARE(int(modeOf(second)), copyMode);
        }
    }

    // pg_dump gets every connection value through its environment, the
    // password never on its command line; its failure text is the error's.
    void postgresDumpCall()
    {
        ConnectionParams params;
        params.backend = Backend::PostgreSQL;
        params.host = u"servidor"_s;
        params.port = 5433;
        params.database = u"tienda"_s;
        params.user = u"caja"_s;
        params.password = u"S3creto'!"_s;
        QTemporaryDir dir;
        const QString target = dir.filePath(u"tienda5.dump"_s);
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(kOldCopy);
        old.close();

        FakeProcessLauncher processes;
        processes.runResult = {true, true, 1, "pg_dump: error: connection refused\n"};
        try {
            DatabaseCopy::snapshot(params, target, processes, clock);
            QFAIL("no error for a failed pg_dump");
        } catch (const DbError& e) {
            QVERIFY2(e.text().contains(u"pg_dump: error: connection refused"_s), qPrintable(e.text()));
            QVERIFY(!e.text().contains(params.password));
        }
        QCOMPARE(processes.runs.size(), 1);
        const FakeProcessLauncher::RunCall& call = processes.runs.first();
        QCOMPARE(call.program, u"pg_dump"_s);
        QVERIFY(call.arguments.contains(u"--format=custom"_s));
        for (const QString& a : call.arguments)
            QVERIFY2(!a.contains(params.password) && !a.contains(u"caja"_s), qPrintable(a));
        QCOMPARE(call.extraEnvironment.value(u"PGPASSWORD"_s), params.password);
        QCOMPARE(call.extraEnvironment.value(u"PGHOST"_s), params.host);
        QCOMPARE(call.extraEnvironment.value(u"PGPORT"_s), u"5433"_s);
        QCOMPARE(call.extraEnvironment.value(u"PGDATABASE"_s), params.database);
        QCOMPARE(call.extraEnvironment.value(u"PGUSER"_s), params.user);
        QVERIFY(call.timeout.count() > 0);

        // The older copy is kept, and nothing else is left in the folder.
        QCOMPARE(filesIn(dir.path()), QStringList {u"tienda5.dump"_s});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), kOldCopy);
        old.close();

        processes.runResult = {true, false, -1, {}};
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseCopy::snapshot(params, target, processes, clock));
        QCOMPARE(filesIn(dir.path()), QStringList {u"tienda5.dump"_s});
    }

    // A real dump taken while another connection writes restores to the
    // committed sales only.
    void postgresCopyWhileOthersWrite()
    {
        if (!TestBackends::postgresConfigured())
            QSKIP("PostgreSQL test server not configured");
        const auto db = TestDatabase::create(Backend::PostgreSQL);
        Connection writer;
        writer.open(db->params());
        createSalesTables(writer);
        for (int i = 0; i < 30; ++i)
            writeSale(writer, i);
        Transaction pending(writer);
        writer.execute(u"insert into cabecera (num, lineas) values (-1, 3)"_s);

        QTemporaryDir dir;
        const QString target = dir.filePath(u"copia d'hoy.dump"_s);
        LinuxProcessLauncher processes;
        DatabaseCopy::snapshot(db->params(), target, processes, clock);
        QCOMPARE(filesIn(dir.path()), QStringList {u"copia d'hoy.dump"_s});

        const auto restored = TestDatabase::create(Backend::PostgreSQL);
        const ConnectionParams& r = restored->params();
        QProcess restore;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PGHOST"_s, r.host);
        env.insert(u"PGPORT"_s, QString::number(r.port));
        env.insert(u"PGUSER"_s, r.user);
        env.insert(u"PGPASSWORD"_s, r.password);
        env.insert(u"PGDATABASE"_s, r.database);
        restore.setProcessEnvironment(env);
        restore.start(u"pg_restore"_s,
                      {u"--no-owner"_s, u"--exit-on-error"_s, u"--dbname="_s + r.database, target});
        QVERIFY(restore.waitForFinished(60000));
        QVERIFY2(restore.exitCode() == 0, restore.readAllStandardError().constData());
        Connection copy;
        copy.open(r);
        QCOMPARE(completeSales(copy), 30);
        QCOMPARE(copy.countRows(u"select * from cabecera where num = -1"_s), 0);

        // A refused login is an error with the server's text.
        ConnectionParams wrong = db->params();
        wrong.password = u"no-es-esta"_s;
        try {
            DatabaseCopy::snapshot(wrong, target, processes, clock);
            QFAIL("no error for a wrong password");
        } catch (const DbError& e) {
            QVERIFY2(e.text().contains(u"password authentication failed"_s), qPrintable(e.text()));
        }
        QCOMPARE(filesIn(dir.path()), QStringList {u"copia d'hoy.dump"_s});
    }

private:
    LinuxClock clock;
};

QTEST_GUILESS_MAIN(TestDatabaseCopy)
#include "tst_databasecopy.moc"
