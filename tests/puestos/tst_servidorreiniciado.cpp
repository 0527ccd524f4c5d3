// The shop's PostgreSQL server restarts while several workstations start
// together: whatever each start was doing, starting them all again leaves
// the database that one start alone leaves, every terminal once, no row
// written twice. The server is one of this test's own.
#include "DatabaseState.h"
#include "db/Connection.h"
#include "FreePort.h"
#include "Puestos.h"
#include "TestDatabases.h"

#include <QScopeGuard>
#include <QtTest>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWorkstations = 6;
constexpr int kRoundWait = 180000;
const QStringList kTerminalTables
    = {u"opciones_terminal"_s, u"agenda_terminal_empleados"_s, u"navegacionventanas"_s};

// True once `n` workstations have listed the program's window: the login's last write.
std::function<bool()> windowsListed(const SharedShop& shop, int n)
{
    return [&shop, n] {
        Connection c;
        c.open(shop.params());
        return c.countRows(u"select * from navegacionventanas where nomwind = 'Portalyx'"_s) == n;
    };
}

} // namespace

class TestServerRestart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void restartDuringStarts_data()
    {
        QTest::addColumn<int>("restartAfterMs");
        QTest::newRow("early") << 700;
        QTest::newRow("later") << 2500;
    }
    void restartDuringStarts()
    {
        QFETCH(int, restartAfterMs);
        PORTALYX_REQUIRE_POSTGRES();
        QTemporaryDir folder;
        const QString port = QString::number(freePort());
        QVERIFY(port != u"0"_s);
        const QString script = QStringLiteral(PORTALYX_WORKSTATIONS_POSTGRES_SH);
        const auto server = [&](const QString& action) {
            return QProcess::execute(u"bash"_s, {script, action, folder.path(), port}) == 0;
        };
        QVERIFY(server(u"start"_s));
        const auto stop = qScopeGuard([&] { server(u"stop"_s); });
        const QByteArray previousPort = qgetenv("PORTALYX_TEST_PGPORT");
        const auto restorePort = qScopeGuard([&] { qputenv("PORTALYX_TEST_PGPORT", previousPort); });
        qputenv("PORTALYX_TEST_PGPORT", port.toUtf8());

        SharedShop shop(Backend::PostgreSQL);
        QVERIFY2(shop.prepare(kWorkstations), qPrintable(shop.error()));
        shop.save(u"inicial"_s);
        const auto alone = shop.launchTogether(1, kRoundWait, windowsListed(shop, 1));
        QVERIFY2(alone[0].failure.isEmpty(), qPrintable(alone[0].failure));
        const DatabaseState reference = DatabaseState::read(shop.params());
        shop.restore(u"inicial"_s);

        // The restart comes while the workstations are starting; some may
        // fail their start, none may leave a row twice.
        const QByteArray stopCommand = (u"bash '%1' stop '%2'"_s.arg(script, folder.path())).toUtf8();
        const QByteArray startCommand
            = (u"bash '%1' start '%2' %3"_s.arg(script, folder.path(), port)).toUtf8();
        bool restarted = false;
        std::thread restart([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(restartAfterMs));
            restarted
                = std::system(stopCommand.constData()) == 0 && std::system(startCommand.constData()) == 0;
        });
        const auto interrupted = shop.launchTogether(kWorkstations, kRoundWait);
        restart.join();
        QVERIFY(restarted);
        int failed = 0;
        for (const auto& r : interrupted)
            failed += r.failure.isEmpty() ? 0 : 1;
        qInfo() << "starts that failed with the restart:" << failed;

        const auto again = shop.launchTogether(kWorkstations, kRoundWait, windowsListed(shop, kWorkstations));
        for (const auto& r : again)
            QVERIFY2(r.failure.isEmpty(), qPrintable(r.failure));

        const DatabaseState state = DatabaseState::read(shop.params());
        const QString difference = DatabaseState::difference(reference, state, kTerminalTables);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        Connection c;
        c.open(shop.params());
        const QueryResult terminals = c.query(u"select terminal from opciones_terminal order by terminal"_s);
        QCOMPARE(terminals.rowCount(), kWorkstations);
        for (int i = 0; i < kWorkstations; ++i)
            QCOMPARE(terminals.value(i, u"terminal"_s).toInt(), i + 1);
        QCOMPARE(c.countRows(u"select * from navegacionventanas where nomwind = 'Portalyx'"_s),
                 kWorkstations);
    }
};

QTEST_GUILESS_MAIN(TestServerRestart)
#include "tst_servidorreiniciado.moc"
