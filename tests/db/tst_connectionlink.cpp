// A connection whose link to the database breaks while the program runs: the
// PostgreSQL session ended by the server, the SQLite file moved away and
// back. The next statement opens it again and nothing is written twice
// or half.

#include "db/Connection.h"
#include "db/DbError.h"
#include "TestDatabases.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Ends `conn`'s session on the server, as a restart or an administrator does.
void endSession(Connection& conn)
{
    const qint64 pid = conn.query(u"select pg_backend_pid() as pid"_s).value(0, u"pid"_s).toLongLong();
    Connection admin;
    admin.open(TestBackends::postgresAdmin());
    QCOMPARE(admin.query(u"select pg_terminate_backend(?) as done"_s, {pid}).value(0, u"done"_s).toBool(),
             true);
    // The server closes the socket a moment after it answers.
    QTest::qWait(200);
}

qint64 rowsOf(Connection& conn)
{
    return conn.countRows(u"select * from cobros"_s);
}

} // namespace

class TestConnectionLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The session ends while the connection is idle: the next statement,
    // read or write, goes through a new session, and the write is made once.
    void sessionEndedWhileIdle()
    {
        PORTALYX_REQUIRE_POSTGRES();
        const auto db = TestDatabase::create(Backend::PostgreSQL);
        Connection conn;
        conn.open(db->params());
        conn.execute(u"create table cobros (id long, importe double)"_s);

        endSession(conn);
        QCOMPARE(conn.execute(u"insert into cobros values (?, ?)"_s, {1, 12.5}), 1);
        QVERIFY(conn.isOpen());
        QCOMPARE(rowsOf(conn), 1);

        endSession(conn);
        QCOMPARE(conn.query(u"select importe from cobros where id = 1"_s).value(0, u"importe"_s).toDouble(),
                 12.5);
        endSession(conn);
        QVERIFY(conn.tableExists(u"cobros"_s));
        endSession(conn);
        QVERIFY(conn.opens(u"select importe from cobros"_s));
    }

    // The session ends inside a transaction: the transaction is lost whole,
    // every later statement of it fails instead of being written on its own,
    // and after the guard the connection works again.
    void sessionEndedInTransaction()
    {
        PORTALYX_REQUIRE_POSTGRES();
        const auto db = TestDatabase::create(Backend::PostgreSQL);
        Connection conn;
        conn.open(db->params());
        conn.execute(u"create table cobros (id long, importe double)"_s);
        {
            Transaction t(conn);
            conn.execute(u"insert into cobros values (1, 10)"_s);
            endSession(conn);
            QVERIFY_THROWS_EXCEPTION(DbError, conn.execute(u"insert into cobros values (2, 20)"_s));
            QVERIFY_THROWS_EXCEPTION(DbError, conn.execute(u"insert into cobros values (3, 30)"_s));
            // A read inside the lost transaction is not answered by a new session either.
            QVERIFY_THROWS_EXCEPTION(DbError, static_cast<void>(conn.query(u"select * from cobros"_s)));
            QVERIFY_THROWS_EXCEPTION(DbError, t.commit());
        }
        QVERIFY(!conn.inTransaction());
        QCOMPARE(rowsOf(conn), 0);
        conn.execute(u"insert into cobros values (4, 40)"_s);
        QCOMPARE(rowsOf(conn), 1);
    }

    // The shop's file is moved away (a share gone for a moment): the
    // statements say that the database cannot be reached, the first of the
    // outage once, and when the file is back the connection goes on with it.
    void sqliteFileAwayAndBack()
    {
        const auto db = TestDatabase::create(Backend::SQLite);
        Connection conn;
        conn.open(db->params());
        conn.execute(u"create table cobros (id long, importe double)"_s);
        conn.execute(u"insert into cobros values (1, 10)"_s);
        const QString file = db->params().file;
        const QString away = file + u".fuera"_s;
        QVERIFY(QFile::rename(file, away));

        QElapsedTimer clock;
        clock.start();
        try {
            conn.execute(u"insert into cobros values (2, 20)"_s);
            QFAIL("a write reached a file that is no longer the shop's");
        } catch (const DbUnreachable& e) {
            QVERIFY(e.firstOfOutage());
            QVERIFY2(
                e.userText().startsWith(u"No se puede conectar ahora con la base de datos de la tienda."_s),
                qPrintable(e.userText()));
        }
        // Tried again for a few seconds, not for ever.
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
        try {
            (void)rowsOf(conn);
            QFAIL("a read reached a file that is no longer the shop's");
        } catch (const DbUnreachable& e) {
            QVERIFY(!e.firstOfOutage());
        }
        QVERIFY(conn.isOpen());

        QVERIFY(QFile::rename(away, file));
        QCOMPARE(rowsOf(conn), 1);
        conn.execute(u"insert into cobros values (3, 30)"_s);
        QCOMPARE(conn.query(u"select id from cobros order by id"_s).rowCount(), 2);

        // A new outage is told again.
        QVERIFY(QFile::rename(file, away));
        try {
            (void)rowsOf(conn);
            QFAIL("no error with the file away");
        } catch (const DbUnreachable& e) {
            QVERIFY(e.firstOfOutage());
        }
        QVERIFY(QFile::rename(away, file));
    }

    // Closing on purpose is not a loss: nothing opens it again.
    void closedStaysClosed()
    {
        const auto db = TestDatabase::create(Backend::SQLite);
        Connection conn;
        conn.open(db->params());
        conn.close();
        QVERIFY(!conn.isOpen());
        QVERIFY_THROWS_EXCEPTION(DbError, static_cast<void>(conn.query(u"select 1"_s)));
        QVERIFY(!conn.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestConnectionLink)
#include "tst_connectionlink.moc"
