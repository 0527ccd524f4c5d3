// The start-up under faults, with the real program on a demo shop: killed at
// random moments of the upgrade, it converges to the database that one whole
// upgrade leaves; a database held by another writer ends the start with a
// clear message after a bounded wait and leaves the data as it was; a file
// that is not a sound database gives the connection notice.
#include "DatabaseState.h"
#include "db/Connection.h"
#include "Puestos.h"
#include "TestDatabases.h"
#include "upkeep/ActualizarEstructura.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kKills = 8;

QString programOutput(const SharedShop& shop)
{
    QFile output(shop.workstationFolder(0) + u"/portalyx.out"_s);
    return output.open(QIODevice::ReadOnly) ? QString::fromUtf8(output.readAll()) : QString();
}

int stepsApplied(const QString& output)
{
    return int(output.count(u": aplicado"_s));
}

// Runs `--upgrade` on the workstation to its end; false with the reason when it fails.
QString update(SharedShop& shop, qint64* ms = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    const auto process = shop.launchProgram(0, {u"--upgrade"_s});
    if (!process->waitForFinished(120000))
        return u"--upgrade did not end within 120 s"_s;
    if (ms)
        *ms = clock.elapsed();
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
        return u"--upgrade failed: "_s + shop.errors(0);
    return {};
}

void addSetting(SharedShop& shop, const QByteArray& text)
{
    QFile settings(shop.workstationFolder(0) + u"/quorvex.ini"_s);
    QVERIFY(settings.open(QIODevice::Append));
    QVERIFY(settings.write(text) == text.size());
}

// Waits at most `ms` for the workstation's first window.
QString waitForWindow(const SharedShop& shop, QProcess& process, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        const QString window = shop.firstWindow(0);
        if (!window.isEmpty())
            return window;
        if (process.state() == QProcess::NotRunning)
            return u"ended with status %1: %2"_s.arg(process.exitCode()).arg(shop.errors(0));
        QThread::msleep(50);
    }
    return u"no window within %1 ms"_s.arg(ms);
}

} // namespace

class TestStartupFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deathDuringUpgrade_data() { TestBackends::addColumnAndRows(); }
    void deathDuringUpgrade();
    void databaseHeldByAnother();
    void fileThatIsNotADatabase_data();
    void fileThatIsNotADatabase();
};

void TestStartupFaults::deathDuringUpgrade()
{
    PORTALYX_FETCH_BACKEND(backend);
    SharedShop shop(backend);
    QVERIFY2(shop.prepare(1), qPrintable(shop.error()));
    shop.save(u"inicial"_s);

    qint64 duration = 0;
    const QString failure = update(shop, &duration);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const DatabaseState reference = DatabaseState::read(shop.params());

    shop.restore(u"inicial"_s);
    QRandomGenerator chance(20261215);
    // Each copy is killed once it has reported a chosen number of applied
    // steps (the program prints each step as it applies it).
    int deadWhileRunning = 0;
    QStringList points;
    // A loaded machine may let a copy finish before its kill lands: the shop
    // then goes back to the base schema and the kills go on, a bounded number of times.
    for (int attempt = 0; points.size() < kKills && attempt < 3 * kKills; ++attempt) {
        // A point inside what is still pending (on PostgreSQL each step commits on its own).
        qsizetype pending = 0;
        {
            Connection c;
            c.open(shop.params());
            pending = pendingSteps(c, ProgramType::Peluqueria).size();
        }
        if (pending < 2) {
            shop.restore(u"inicial"_s);
            continue;
        }
        const int target = 1 + int(chance.bounded(quint32(pending - 1)));
        const auto process = shop.launchProgram(0, {u"--upgrade"_s});
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired() && stepsApplied(programOutput(shop)) < target) {
            if (process->waitForFinished(1))
                break;
        }
        process->kill();
        process->waitForFinished(10000);
        QCOMPARE(process->state(), QProcess::NotRunning);
        const QString text = programOutput(shop);
        const bool finishedOne = text.contains(u"Actualización de la estructura terminada"_s);
        if (stepsApplied(text) > 0 && !finishedOne)
            ++deadWhileRunning;
        points << (finishedOne ? u"end"_s : QString::number(stepsApplied(text)));
    }
    const QString problem = update(shop);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString difference = DatabaseState::difference(reference, DatabaseState::read(shop.params()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    qInfo("%d kills, %d of them after some steps were applied (steps applied at each kill: %s; one whole "
          "upgrade: %lld ms)",
          int(points.size()), deadWhileRunning, qPrintable(points.join(u", "_s)), duration);
    QVERIFY(deadWhileRunning >= 3);

    if (backend == Backend::SQLite) {
        Connection c;
        c.open(shop.params());
        QSqlQuery q(c.database());
        QVERIFY(q.exec(u"pragma integrity_check"_s) && q.next());
        QCOMPARE(q.value(0).toString(), u"ok"_s);
    }
}

// Another connection holds the SQLite file's write lock for the whole start:
// the start waits the configured time, then ends with the staff's message;
// nothing of the shop changed.
void TestStartupFaults::databaseHeldByAnother()
{
    SharedShop shop(Backend::SQLite);
    QVERIFY2(shop.prepare(1), qPrintable(shop.error()));
    addSetting(shop, "[BaseDatos]\nEsperaBloqueo=2\n");
    const DatabaseState original = DatabaseState::read(shop.params());

    Connection another;
    another.open(shop.params());
    QSqlQuery q(another.database());
    QVERIFY(q.exec(u"BEGIN IMMEDIATE"_s));

    QElapsedTimer clock;
    clock.start();
    const auto process = shop.launchProgram(0);
    const QString window = waitForWindow(shop, *process, 60000);
    process->kill();
    process->waitForFinished(5000);
    QVERIFY2(window.startsWith(
                 u"QMessageBox: Otro puesto está actualizando la base de datos y no ha terminado en 2 "
                 u"segundos."_s),
             qPrintable(window));
    QVERIFY(clock.elapsed() >= 2000);
    QVERIFY(q.exec(u"ROLLBACK"_s));
    another.close();

    const QString difference = DatabaseState::difference(original, DatabaseState::read(shop.params()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestStartupFaults::fileThatIsNotADatabase_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("bytesReales"); // > 0: the first bytes of the real database instead
    QTest::newRow("texto") << QByteArray("Esto no es una base de datos.\n") << 0;
    QTest::newRow("cabecera-sin-paginas") << QByteArray() << 100;
    QTest::newRow("primera-pagina") << QByteArray() << 4096;
    QTest::newRow("basura") << QByteArray(64 * 1024, '\xA5') << 0;
}

void TestStartupFaults::fileThatIsNotADatabase()
{
    QFETCH(QByteArray, content);
    QFETCH(int, bytesReales);
    SharedShop shop(Backend::SQLite);
    QVERIFY2(shop.prepare(1), qPrintable(shop.error()));
    const QString file = shop.baseFile();
    {
        Connection c; // everything in the main file, no journal beside it
        c.open(shop.params());
        QSqlQuery q(c.database());
        QVERIFY(q.exec(u"pragma wal_checkpoint(TRUNCATE)"_s));
    }
    QFile base(file);
    QVERIFY(base.open(QIODevice::ReadWrite));
    if (bytesReales > 0) {
        QVERIFY(base.resize(bytesReales));
    } else {
        QVERIFY(base.resize(0));
        QCOMPARE(base.write(content), content.size());
    }
    base.close();
    for (const QString& suffix : {u"-wal"_s, u"-shm"_s})
        QFile::remove(file + suffix);

    const auto process = shop.launchProgram(0);
    const QString window = waitForWindow(shop, *process, 60000);
    process->kill();
    process->waitForFinished(5000);
    QVERIFY2(window == u"frmAvisoConexion"_s, qPrintable(window));
}

QTEST_GUILESS_MAIN(TestStartupFaults)
#include "tst_fallosarranque.moc"
