#include "gui/Carousel.h"

#include <QList>
#include <QTest>

// The picture strip, tick by tick, without any widget.
class TestCarousel : public QObject
{
    Q_OBJECT

private:
    static constexpr double kWidth = 5010; // the design width of a strip frame

    // Ticks until the next swap (bounded) and returns its step.
    static Carousel::Step untilChange(Carousel& carousel)
    {
        for (int tick = 0; tick < 10000; ++tick) {
            const Carousel::Step step = carousel.Tick();
            if (step.change)
                return step;
        }
        qFatal("the strip never swapped");
    }

private Q_SLOTS:
    void photoOrder_data()
    {
        QTest::addColumn<int>("photoCount");
        QTest::addColumn<QList<int>>("front"); // photo in front after each swap; 0: design picture

        QTest::newRow("sin fotos") << 0 << QList<int> {0, 0, 0, 0};
        QTest::newRow("una foto") << 1 << QList<int> {0, 0, 0, 0};
        QTest::newRow("dos fotos") << 2 << QList<int> {2, 1, 2, 1, 2};
        QTest::newRow("tres fotos") << 3 << QList<int> {2, 1, 3, 1, 2, 3, 1};
        QTest::newRow("cinco fotos") << 5 << QList<int> {2, 1, 3, 4, 5, 1, 2, 3};
    }
    void photoOrder()
    {
        QFETCH(int, photoCount);
        QFETCH(QList<int>, front);

        Carousel carousel({0, kWidth}, {kWidth, kWidth}, photoCount);
        int photoAt[2] = {Carousel::firstPhoto(0, photoCount), Carousel::firstPhoto(1, photoCount)};
        QList<int> seen {photoAt[carousel.MarcoDelante()]};
        while (seen.size() < front.size()) {
            const Carousel::Step step = untilChange(carousel);
            if (step.photo > 0) {
                // Only the frame that has just gone behind gets a new photo.
                QCOMPARE(step.photoFrame, carousel.MarcoDetras());
                photoAt[step.photoFrame] = step.photo;
            }
            // Up to two photos nothing is ever loaded again.
            QCOMPARE(step.photo > 0, photoCount > 2);
            seen.append(photoAt[carousel.MarcoDelante()]);
        }
        QCOMPARE(seen, front);
    }

    void pauseAndSlide()
    {
        Carousel carousel({0, kWidth}, {kWidth, kWidth}, 0);
        // 501 ticks of pause: nothing moves.
        for (int tick = 1; tick <= 501; ++tick) {
            QVERIFY(!carousel.Tick().moved);
            QCOMPARE(carousel.PausaCarrusel(), tick);
        }
        QCOMPARE(carousel.frame(0).left, 0.0);

        // Then both frames move 15 per tick.
        QVERIFY(carousel.Tick().moved);
        QCOMPARE(carousel.frame(0).left, -15.0);
        QCOMPARE(carousel.frame(1).left, kWidth - 15);

        // The front frame has left the view after 5010 / 15 = 334 steps: it
        // goes right behind the other one and the pause starts again.
        for (int step = 2; step < 334; ++step)
            QVERIFY(!carousel.Tick().change);
        const Carousel::Step change = carousel.Tick();
        QVERIFY(change.change);
        QCOMPARE(carousel.MarcoDelante(), 1);
        QCOMPARE(carousel.frame(1).left, 0.0);
        QCOMPARE(carousel.frame(0).left, kWidth);
        QCOMPARE(carousel.PausaCarrusel(), 0);
        QVERIFY(!carousel.Tick().moved);
    }

    // A clock that waits out the pause in one go (ticksUntilMove ticks,
    // counted with countPause and one Tick) moves the frames exactly as a
    // clock that ticks every time, through several swaps, from the start and
    // from a pause restarted half-way.
    void pauseWaitAtOnce()
    {
        Carousel byTicks({0, kWidth}, {kWidth, kWidth}, 4);
        Carousel byWaits({0, kWidth}, {kWidth, kWidth}, 4);
        for (int tick = 0; tick < 200; ++tick)
            byTicks.Tick();
        byTicks.restartPause();
        byWaits.countPause(200); // the same 200 ticks, then the same restart
        byWaits.restartPause();
        QCOMPARE(byWaits.ticksUntilMove(), 502);

        int ticks = 0;
        int waits = 0;
        int changes = 0;
        while (changes < 6) {
            const int pause = byWaits.ticksUntilMove();
            QVERIFY(pause >= 1);
            byWaits.countPause(pause - 1);
            const Carousel::Step step = byWaits.Tick();
            ++waits;
            Carousel::Step last;
            for (int i = 0; i < pause; ++i)
                last = byTicks.Tick();
            ticks += pause;
            QCOMPARE(step.moved, last.moved);
            QCOMPARE(step.change, last.change);
            QCOMPARE(step.photo, last.photo);
            QCOMPARE(byWaits.frame(0).left, byTicks.frame(0).left);
            QCOMPARE(byWaits.frame(1).left, byTicks.frame(1).left);
            QCOMPARE(byWaits.PausaCarrusel(), byTicks.PausaCarrusel());
            if (step.change)
                ++changes;
        }
        // Each pause of 501 ticks was one wait.
        QCOMPARE(ticks - waits, changes * 501);
        // Counting never runs past the end of the pause, nor during the slide.
        byWaits.countPause(10000);
        QCOMPARE(byWaits.PausaCarrusel(), 501);
        byWaits.Tick();
        byWaits.countPause(5);
        QCOMPARE(byWaits.PausaCarrusel(), 501);
        QCOMPARE(byWaits.ticksUntilMove(), 1);
    }

    void restartedPauseAndScale()
    {
        Carousel carousel({0, kWidth}, {kWidth, kWidth}, 3);
        for (int tick = 0; tick < 501 + 10; ++tick)
            carousel.Tick();
        QCOMPARE(carousel.frame(0).left, -150.0);

        // The pointer on the photo halts the slide for a whole pause.
        carousel.restartPause();
        for (int tick = 0; tick < 501; ++tick)
            QVERIFY(!carousel.Tick().moved);
        QCOMPARE(carousel.frame(0).left, -150.0);

        // A rescale carries the strip to the new scale where it stands.
        carousel.Escalar(2.0);
        QCOMPARE(carousel.frame(0).left, -300.0);
        QCOMPARE(carousel.frame(1).left, 2 * (kWidth - 150));
        QCOMPARE(carousel.frame(1).width, 2 * kWidth);
        QCOMPARE(carousel.SiguienteFoto(), 3);
    }
};

QTEST_APPLESS_MAIN(TestCarousel)
#include "tst_carousel.moc"
