#include "help/HelpSlide.h"

#include <QTest>

// Drives the slide tick by tick and returns the ticks until the timer stopped
// (bounded, so a slide that never ends fails instead of hanging).
static int untilStop(HelpSlide& d, double target, double formHeight)
{
    int ticks = 0;
    while (d.timerActive() && ticks < 10000) {
        d.Tick(target, formHeight);
        ++ticks;
    }
    return ticks;
}

class TestHelpSlide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parking_data()
    {
        QTest::addColumn<double>("parkedHeight");
        QTest::addColumn<bool>("minus30");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        // Logins park at their own height, menus at the screen's.
        QTest::newRow("login, minus 30") << 11085.0 << true << 3970.0 << 11240.0;
        QTest::newRow("menu KMO, reference itself") << 12000.0 << false << 4000.0 << 11210.0;
    }
    void parking()
    {
        QFETCH(double, parkedHeight);
        QFETCH(bool, minus30);
        QFETCH(double, left);
        QFETCH(double, width);
        HelpSlide d;
        d.place(parkedHeight, 4000, 15360, minus30);
        QCOMPARE(d.position().Top, parkedHeight);
        QCOMPARE(d.position().Left, left);
        QCOMPARE(d.position().Width, width);
        QVERIFY(!d.timerActive());
        QVERIFY(!d.AyudaVisible());
    }

    void showingPlacesBelowTheForm()
    {
        HelpSlide d;
        d.place(12000, 4000, 15360, true);
        d.showForm(15360, 11085, 4000, 1200);
        QVERIFY(d.AyudaVisible());
        QVERIFY(d.timerActive());
        QCOMPARE(d.position().Width, 11360.0);
        QCOMPARE(d.position().Height, 9885.0);
        QCOMPARE(d.position().Left, 3900.0); // width - Width - 100
        QCOMPARE(d.position().Top, 11085.0);
    }

    void slideUpEndsAtTheSeparator_data()
    {
        QTest::addColumn<double>("formHeight");
        QTest::addColumn<double>("target");
        QTest::addColumn<int>("ticks");
        // 11085 - 1200 = 9885: 99 steps reach 1185 (past the target), one more sets it.
        QTest::newRow("last step overshoots") << 11085.0 << 1200.0 << 100;
        // 11100 - 1100 = 10000: 100 steps land on the target, one more stops.
        QTest::newRow("lands exactly") << 11100.0 << 1100.0 << 101;
        QTest::newRow("form no taller than the target") << 1000.0 << 1200.0 << 1;
    }
    void slideUpEndsAtTheSeparator()
    {
        QFETCH(double, formHeight);
        QFETCH(double, target);
        QFETCH(int, ticks);
        HelpSlide d;
        d.showForm(15360, formHeight, 4000, 1200);
        double previousTop = d.position().Top;
        int steps = 0;
        while (d.timerActive() && steps < 10000) {
            d.Tick(target, formHeight);
            ++steps;
            if (d.timerActive()) {
                QCOMPARE(d.position().Top, previousTop - HelpSlide::kStep);
                previousTop = d.position().Top;
            }
        }
        QCOMPARE(steps, ticks);
        QCOMPARE(d.position().Top, target);
        QVERIFY(d.AyudaVisible());
        // A stopped timer does not move anything.
        d.Tick(target, formHeight);
        QCOMPARE(d.position().Top, target);
    }

    void slideDownEndsAtTheFormHeight_data()
    {
        QTest::addColumn<double>("parkedHeight");
        QTest::addColumn<double>("formHeight");
        QTest::newRow("login") << 11085.0 << 11085.0;
        // A menu parks at the screen's height but comes down to its own.
        QTest::newRow("menu, screen taller") << 12000.0 << 11085.0;
    }
    void slideDownEndsAtTheFormHeight()
    {
        QFETCH(double, parkedHeight);
        QFETCH(double, formHeight);
        HelpSlide d;
        d.place(parkedHeight, 4000, 15360, false);
        d.showForm(15360, formHeight, 4000, 1200);
        untilStop(d, 1230, formHeight);
        QCOMPARE(d.position().Top, 1230.0);

        d.Aviso(true);
        QVERIFY(!d.AyudaVisible());
        QVERIFY(d.timerActive());
        // 1230 + 99 * 100 = 11130 >= 11085 after 99 ticks, the 100th clamps.
        QCOMPARE(untilStop(d, 1230, formHeight), 100);
        QCOMPARE(d.position().Top, formHeight);
    }

    void closingWhileSlidingUpReverses()
    {
        HelpSlide d;
        d.showForm(15360, 11085, 4000, 1200);
        for (int i = 0; i < 5; ++i)
            d.Tick(1230, 11085);
        QCOMPARE(d.position().Top, 10585.0);
        d.Aviso(true);
        d.Tick(1230, 11085);
        QCOMPARE(d.position().Top, 10685.0);
        untilStop(d, 1230, 11085);
        QCOMPARE(d.position().Top, 11085.0);
    }

    void noticeWithoutCloseChangesNothing()
    {
        HelpSlide d;
        d.showForm(15360, 11085, 4000, 1200);
        untilStop(d, 1230, 11085);
        d.Aviso(false);
        QVERIFY(d.AyudaVisible());
        QVERIFY(!d.timerActive());
        QCOMPARE(d.position().Top, 1230.0);
    }

    void secondPressRestartsFromTheBottom()
    {
        HelpSlide d;
        d.showForm(15360, 11085, 4000, 1200);
        untilStop(d, 1230, 11085);
        d.showForm(15360, 11085, 4000, 1200);
        QCOMPARE(d.position().Top, 11085.0);
        QVERIFY(d.timerActive());
        QCOMPARE(untilStop(d, 1230, 11085), 100);
        QCOMPARE(d.position().Top, 1230.0);
    }

    void resizeKeepsAShownPageAtTheSeparator()
    {
        HelpSlide d;
        d.showForm(15360, 11085, 4000, 1200);
        untilStop(d, 1230, 11085);
        d.adjust(20480, 14780, 5333, 1600, 1640);
        QCOMPARE(d.position().Top, 1640.0);
        QCOMPARE(d.position().Width, 15147.0);
        QCOMPARE(d.position().Height, 13180.0);
        QCOMPARE(d.position().Left, 5233.0);
    }
};

QTEST_GUILESS_MAIN(TestHelpSlide)
#include "tst_helpslide.moc"
