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
        progressSeen = progressSeen || progressVisible();
        if (onSleep)
            onSleep(sleeps);
    }
    static bool progressVisible()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                return true;
        }
        return false;
    }
    std::function<void(int)> onSleep;
    bool progressSeen = false;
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
        QTest::addColumn<int>("pauses");
        QTest::addColumn<bool>("withProgress");
        QTest::newRow("un momento") << 2 << false;
        QTest::newRow("largo") << 40 << true;
    }
    void waitsUntilTheEnd()
    {
        QFETCH(int, pauses);
        QFETCH(bool, withProgress);
        TestClock clock;
        auto finish = std::make_shared<std::atomic<bool>>(false);
        auto finished = std::make_shared<std::atomic<bool>>(false);
        clock.onSleep = [&](int n) {
            if (n != pauses)
                return;
            // The work ends here, before the wait looks again.
            finish->store(true);
            while (!finished->load())
                std::this_thread::sleep_for(1ms);
            std::this_thread::sleep_for(50ms);
        };
        const bool done = waitAtExit(
            clock,
            [finish, finished] {
                while (!finish->load())
                    std::this_thread::sleep_for(1ms);
                finished->store(true);
            },
            10s, 500ms);
        QVERIFY(done);
        QCOMPARE(clock.sleeps, pauses);
        QCOMPARE(clock.progressSeen, withProgress);
        QVERIFY(!TestClock::progressVisible());
    }

    // Work that does not end is left after the bound.
    void boundedWait()
    {
        TestClock clock;
        auto finish = std::make_shared<std::atomic<bool>>(false);
        const bool done = waitAtExit(
            clock,
            [finish] {
                while (!finish->load())
                    std::this_thread::sleep_for(1ms);
            },
            2s, 500ms);
        finish->store(true); // lets the thread left behind end
        QVERIFY(!done);
        QCOMPARE(clock.slept, 2000ms);
        QVERIFY(clock.progressSeen);
    }
};

QTEST_MAIN(TestExitWait)
#include "tst_exitwait.moc"
