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
    static Carousel::Step hastaCambio(Carousel& carousel)
    {
        for (int tick = 0; tick < 10000; ++tick) {
            const Carousel::Step paso = carousel.Tick();
            if (paso.cambio)
                return paso;
        }
        qFatal("the strip never swapped");
    }

private Q_SLOTS:
    void photoOrder_data()
    {
        QTest::addColumn<int>("numeroFotos");
        QTest::addColumn<QList<int>>("delante"); // photo in front after each swap; 0: design picture

        QTest::newRow("sin fotos") << 0 << QList<int> {0, 0, 0, 0};
        QTest::newRow("una foto") << 1 << QList<int> {0, 0, 0, 0};
        QTest::newRow("dos fotos") << 2 << QList<int> {2, 1, 2, 1, 2};
        QTest::newRow("tres fotos") << 3 << QList<int> {2, 1, 3, 1, 2, 3, 1};
        QTest::newRow("cinco fotos") << 5 << QList<int> {2, 1, 3, 4, 5, 1, 2, 3};
    }
    void photoOrder()
    {
        QFETCH(int, numeroFotos);
        QFETCH(QList<int>, delante);

        Carousel carousel({0, kWidth}, {kWidth, kWidth}, numeroFotos);
        int fotoEn[2] = {Carousel::firstPhoto(0, numeroFotos), Carousel::firstPhoto(1, numeroFotos)};
        QList<int> vistas {fotoEn[carousel.MarcoDelante()]};
        while (vistas.size() < delante.size()) {
            const Carousel::Step paso = hastaCambio(carousel);
            if (paso.foto > 0) {
                // Only the frame that has just gone behind gets a new photo.
                QCOMPARE(paso.marcoFoto, carousel.MarcoDetras());
                fotoEn[paso.marcoFoto] = paso.foto;
            }
            // Up to two photos nothing is ever loaded again.
            QCOMPARE(paso.foto > 0, numeroFotos > 2);
            vistas.append(fotoEn[carousel.MarcoDelante()]);
        }
        QCOMPARE(vistas, delante);
    }

    void pauseAndSlide()
    {
        Carousel carousel({0, kWidth}, {kWidth, kWidth}, 0);
        // 501 ticks of pause: nothing moves.
        for (int tick = 1; tick <= 501; ++tick) {
            QVERIFY(!carousel.Tick().movido);
            QCOMPARE(carousel.PausaCarrusel(), tick);
        }
        QCOMPARE(carousel.marco(0).left, 0.0);

        // Then both frames move 15 per tick.
        QVERIFY(carousel.Tick().movido);
        QCOMPARE(carousel.marco(0).left, -15.0);
        QCOMPARE(carousel.marco(1).left, kWidth - 15);

        // The front frame has left the view after 5010 / 15 = 334 steps: it
        // goes right behind the other one and the pause starts again.
        for (int paso = 2; paso < 334; ++paso)
            QVERIFY(!carousel.Tick().cambio);
        const Carousel::Step cambio = carousel.Tick();
        QVERIFY(cambio.cambio);
        QCOMPARE(carousel.MarcoDelante(), 1);
        QCOMPARE(carousel.marco(1).left, 0.0);
        QCOMPARE(carousel.marco(0).left, kWidth);
        QCOMPARE(carousel.PausaCarrusel(), 0);
        QVERIFY(!carousel.Tick().movido);
    }

    // A clock that waits out the pause in one go (ticksUntilMove ticks,
    // counted with countPause and one Tick) moves the frames exactly as a
    // clock that ticks every time, through several swaps, from the start and
    // from a pause restarted half-way.
    void pauseWaitAtOnce()
    {
        Carousel porTicks({0, kWidth}, {kWidth, kWidth}, 4);
        Carousel porEsperas({0, kWidth}, {kWidth, kWidth}, 4);
        for (int tick = 0; tick < 200; ++tick)
            porTicks.Tick();
        porTicks.restartPause();
        porEsperas.countPause(200); // the same 200 ticks, then the same restart
        porEsperas.restartPause();
        QCOMPARE(porEsperas.ticksUntilMove(), 502);

        int ticks = 0;
        int esperas = 0;
        int cambios = 0;
        while (cambios < 6) {
            const int espera = porEsperas.ticksUntilMove();
            QVERIFY(espera >= 1);
            porEsperas.countPause(espera - 1);
            const Carousel::Step paso = porEsperas.Tick();
            ++esperas;
            Carousel::Step ultimo;
            for (int i = 0; i < espera; ++i)
                ultimo = porTicks.Tick();
            ticks += espera;
            QCOMPARE(paso.movido, ultimo.movido);
            QCOMPARE(paso.cambio, ultimo.cambio);
            QCOMPARE(paso.foto, ultimo.foto);
            QCOMPARE(porEsperas.marco(0).left, porTicks.marco(0).left);
            QCOMPARE(porEsperas.marco(1).left, porTicks.marco(1).left);
            QCOMPARE(porEsperas.PausaCarrusel(), porTicks.PausaCarrusel());
            if (paso.cambio)
                ++cambios;
        }
        // Each pause of 501 ticks was one wait.
        QCOMPARE(ticks - esperas, cambios * 501);
        // Counting never runs past the end of the pause, nor during the slide.
        porEsperas.countPause(10000);
        QCOMPARE(porEsperas.PausaCarrusel(), 501);
        porEsperas.Tick();
        porEsperas.countPause(5);
        QCOMPARE(porEsperas.PausaCarrusel(), 501);
        QCOMPARE(porEsperas.ticksUntilMove(), 1);
    }

    void restartedPauseAndScale()
    {
        Carousel carousel({0, kWidth}, {kWidth, kWidth}, 3);
        for (int tick = 0; tick < 501 + 10; ++tick)
            carousel.Tick();
        QCOMPARE(carousel.marco(0).left, -150.0);

        // The pointer on the photo halts the slide for a whole pause.
        carousel.restartPause();
        for (int tick = 0; tick < 501; ++tick)
            QVERIFY(!carousel.Tick().movido);
        QCOMPARE(carousel.marco(0).left, -150.0);

        // A rescale carries the strip to the new scale where it stands.
        carousel.Escalar(2.0);
        QCOMPARE(carousel.marco(0).left, -300.0);
        QCOMPARE(carousel.marco(1).left, 2 * (kWidth - 150));
        QCOMPARE(carousel.marco(1).width, 2 * kWidth);
        QCOMPARE(carousel.SiguienteFoto(), 3);
    }
};

QTEST_APPLESS_MAIN(TestCarousel)
#include "tst_carousel.moc"
