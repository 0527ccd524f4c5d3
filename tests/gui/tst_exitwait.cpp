#include "gui/ExitWait.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <QProgressDialog>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A clock that lets each test decide, at every pause of the wait, whether
// the awaited work ends.
class TestClock : public FakeClock
{
public:
    void sleep(std::chrono::milliseconds duration) override
    {
        FakeClock::sleep(duration);
        progresoVisto = progresoVisto || progresoVisible();
        if (onSleep)
            onSleep(sleeps);
    }
    static bool progresoVisible()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                return true;
        }
        return false;
    }
    std::function<void(int)> onSleep;
    bool progresoVisto = false;
};

} // namespace

class TestExitWait : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The work ends after some pauses: the wait lasts until then, and the
    // progress shows once the wait passes the moment given.
    void waitsUntilTheEnd_data()
    {
        QTest::addColumn<int>("pausas");
        QTest::addColumn<bool>("conProgreso");
        QTest::newRow("un momento") << 2 << false;
        QTest::newRow("largo") << 40 << true;
    }
    void waitsUntilTheEnd()
    {
        QFETCH(int, pausas);
        QFETCH(bool, conProgreso);
        TestClock reloj;
        auto terminar = std::make_shared<std::atomic<bool>>(false);
        auto terminado = std::make_shared<std::atomic<bool>>(false);
        reloj.onSleep = [&](int n) {
            if (n != pausas)
                return;
            // The work ends here, before the wait looks again.
            terminar->store(true);
            while (!terminado->load())
                std::this_thread::sleep_for(1ms);
            std::this_thread::sleep_for(50ms);
        };
        const bool hecho = waitAtExit(
            reloj,
            [terminar, terminado] {
                while (!terminar->load())
                    std::this_thread::sleep_for(1ms);
                terminado->store(true);
            },
            10s, 500ms);
        QVERIFY(hecho);
        QCOMPARE(reloj.sleeps, pausas);
        QCOMPARE(reloj.progresoVisto, conProgreso);
        QVERIFY(!TestClock::progresoVisible());
    }

    // Work that does not end is left after the bound.
    void boundedWait()
    {
        TestClock reloj;
        auto terminar = std::make_shared<std::atomic<bool>>(false);
        const bool hecho = waitAtExit(
            reloj,
            [terminar] {
                while (!terminar->load())
                    std::this_thread::sleep_for(1ms);
            },
            2s, 500ms);
        terminar->store(true); // lets the thread left behind end
        QVERIFY(!hecho);
        QCOMPARE(reloj.slept, 2000ms);
        QVERIFY(reloj.progresoVisto);
    }
};

QTEST_MAIN(TestExitWait)
#include "tst_exitwait.moc"
