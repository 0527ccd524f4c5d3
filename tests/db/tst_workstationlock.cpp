// The lock that workstations take in turns at start-up: a second holder waits
// a bounded time and then gets the staff's message; a holder that goes away
// without releasing (a crash) leaves nothing behind; on SQLite the work done
// under the lock is committed by release() and only then.
#include "common/Error.h"
#include "db/Connection.h"
#include "db/WorkstationLock.h"
#include "TestDatabases.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class TestWorkstationLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void takesTurns_data() { TestBackends::addColumnAndRows(); }
    void takesTurns()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection a, b;
        a.open(db->params());
        b.open(db->params());
        a.execute(u"create table t (n integer)"_s);

        {
            WorkstationLock first(a, 2s);
            a.execute(u"insert into t (n) values (1)"_s);
            QString message;
            try {
                WorkstationLock second(b, 300ms);
                QFAIL("the second workstation got the lock while the first held it");
            } catch (const Error& e) {
                message = e.text();
            }
            QVERIFY2(message.startsWith(u"Otro puesto está actualizando la base de datos"_s),
                     qPrintable(message));
            first.release();
        }
        // Released: the next one gets in and sees the first one's row.
        WorkstationLock second(b, 2s);
        QCOMPARE(b.countRows(u"select n from t"_s), qint64(1));
        second.release();
        // The connection is usable as before (SQLite's busy timeout restored).
        QCOMPARE(b.execute(u"insert into t (n) values (2)"_s), 1);
    }

    // A holder that ends without releasing: its connection closes, as when the
    // process dies. The next workstation gets the lock at once; on SQLite the
    // half-done work is gone.
    void holderGoneLeavesNoLock_data() { TestBackends::addColumnAndRows(); }
    void holderGoneLeavesNoLock()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection b;
        b.open(db->params());
        b.execute(u"create table t (n integer)"_s);
        {
            auto a = std::make_unique<Connection>();
            a->open(db->params());
            auto lock = std::make_unique<WorkstationLock>(*a, 2s);
            a->execute(u"insert into t (n) values (1)"_s);
            a->close(); // dies holding the lock
            lock.reset();
        }
        QElapsedTimer clock;
        clock.start();
        WorkstationLock next(b, 10s);
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(b.countRows(u"select n from t"_s), backend == Backend::SQLite ? qint64(0) : qint64(1));
        next.release();
    }

    // Destroyed without release(): on SQLite the work is rolled back; the lock is free.
    void destroyedWithoutRelease_data() { TestBackends::addColumnAndRows(); }
    void destroyedWithoutRelease()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection a, b;
        a.open(db->params());
        b.open(db->params());
        a.execute(u"create table t (n integer)"_s);
        {
            WorkstationLock lock(a, 2s);
            a.execute(u"insert into t (n) values (1)"_s);
        }
        WorkstationLock another(b, 2s);
        QCOMPARE(b.countRows(u"select n from t"_s), backend == Backend::SQLite ? qint64(0) : qint64(1));
    }
};

QTEST_GUILESS_MAIN(TestWorkstationLock)
#include "tst_workstationlock.moc"
