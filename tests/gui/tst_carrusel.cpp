#include "gui/Carrusel.h"

#include <QList>
#include <QTest>

// The picture strip, tick by tick, without any widget.
class TestCarrusel : public QObject
{
    Q_OBJECT

private:
    static constexpr double kAncho = 5010; // the design width of a strip frame

    // Ticks until the next swap (bounded) and returns its step.
    static Carrusel::Paso hastaCambio(Carrusel& carrusel)
    {
        for (int tick = 0; tick < 10000; ++tick) {
            const Carrusel::Paso paso = carrusel.Tick();
            if (paso.cambio)
                return paso;
        }
        qFatal("the strip never swapped");
    }

private Q_SLOTS:
    void ordenDeLasFotos_data()
    {
        QTest::addColumn<int>("numeroFotos");
        QTest::addColumn<QList<int>>("delante"); // photo in front after each swap; 0: design picture

        QTest::newRow("sin fotos") << 0 << QList<int> {0, 0, 0, 0};
        QTest::newRow("una foto") << 1 << QList<int> {0, 0, 0, 0};
        QTest::newRow("dos fotos") << 2 << QList<int> {2, 1, 2, 1, 2};
        QTest::newRow("tres fotos") << 3 << QList<int> {2, 1, 3, 1, 2, 3, 1};
        QTest::newRow("cinco fotos") << 5 << QList<int> {2, 1, 3, 4, 5, 1, 2, 3};
    }
    void ordenDeLasFotos()
    {
        QFETCH(int, numeroFotos);
        QFETCH(QList<int>, delante);

        Carrusel carrusel({0, kAncho}, {kAncho, kAncho}, numeroFotos);
        int fotoEn[2] = {Carrusel::FotoInicial(0, numeroFotos), Carrusel::FotoInicial(1, numeroFotos)};
        QList<int> vistas {fotoEn[carrusel.MarcoDelante()]};
        while (vistas.size() < delante.size()) {
            const Carrusel::Paso paso = hastaCambio(carrusel);
            if (paso.foto > 0) {
                // Only the frame that has just gone behind gets a new photo.
                QCOMPARE(paso.marcoFoto, carrusel.MarcoDetras());
                fotoEn[paso.marcoFoto] = paso.foto;
            }
            // Up to two photos nothing is ever loaded again.
            QCOMPARE(paso.foto > 0, numeroFotos > 2);
            vistas.append(fotoEn[carrusel.MarcoDelante()]);
        }
        QCOMPARE(vistas, delante);
    }

    void pausaYDeslizamiento()
    {
        Carrusel carrusel({0, kAncho}, {kAncho, kAncho}, 0);
        // 501 ticks of pause: nothing moves.
        for (int tick = 1; tick <= 501; ++tick) {
            QVERIFY(!carrusel.Tick().movido);
            QCOMPARE(carrusel.PausaCarrusel(), tick);
        }
        QCOMPARE(carrusel.marco(0).left, 0.0);

        // Then both frames move 15 per tick.
        QVERIFY(carrusel.Tick().movido);
        QCOMPARE(carrusel.marco(0).left, -15.0);
        QCOMPARE(carrusel.marco(1).left, kAncho - 15);

        // The front frame has left the view after 5010 / 15 = 334 steps: it
        // goes right behind the other one and the pause starts again.
        for (int paso = 2; paso < 334; ++paso)
            QVERIFY(!carrusel.Tick().cambio);
        const Carrusel::Paso cambio = carrusel.Tick();
        QVERIFY(cambio.cambio);
        QCOMPARE(carrusel.MarcoDelante(), 1);
        QCOMPARE(carrusel.marco(1).left, 0.0);
        QCOMPARE(carrusel.marco(0).left, kAncho);
        QCOMPARE(carrusel.PausaCarrusel(), 0);
        QVERIFY(!carrusel.Tick().movido);
    }

    // A clock that waits out the pause in one go (TicksHastaMover ticks,
    // counted with ContarPausa and one Tick) moves the frames exactly as a
    // clock that ticks every time, through several swaps, from the start and
    // from a pause restarted half-way.
    void esperaDeLaPausaEnUnaVez()
    {
        Carrusel porTicks({0, kAncho}, {kAncho, kAncho}, 4);
        Carrusel porEsperas({0, kAncho}, {kAncho, kAncho}, 4);
        for (int tick = 0; tick < 200; ++tick)
            porTicks.Tick();
        porTicks.ReiniciarPausa();
        porEsperas.ContarPausa(200); // the same 200 ticks, then the same restart
        porEsperas.ReiniciarPausa();
        QCOMPARE(porEsperas.TicksHastaMover(), 502);

        int ticks = 0;
        int esperas = 0;
        int cambios = 0;
        while (cambios < 6) {
            const int espera = porEsperas.TicksHastaMover();
            QVERIFY(espera >= 1);
            porEsperas.ContarPausa(espera - 1);
            const Carrusel::Paso paso = porEsperas.Tick();
            ++esperas;
            Carrusel::Paso ultimo;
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
        porEsperas.ContarPausa(10000);
        QCOMPARE(porEsperas.PausaCarrusel(), 501);
        porEsperas.Tick();
        porEsperas.ContarPausa(5);
        QCOMPARE(porEsperas.PausaCarrusel(), 501);
        QCOMPARE(porEsperas.TicksHastaMover(), 1);
    }

    void pausaReiniciadaYEscala()
    {
        Carrusel carrusel({0, kAncho}, {kAncho, kAncho}, 3);
        for (int tick = 0; tick < 501 + 10; ++tick)
            carrusel.Tick();
        QCOMPARE(carrusel.marco(0).left, -150.0);

        // The pointer on the photo halts the slide for a whole pause.
        carrusel.ReiniciarPausa();
        for (int tick = 0; tick < 501; ++tick)
            QVERIFY(!carrusel.Tick().movido);
        QCOMPARE(carrusel.marco(0).left, -150.0);

        // A rescale carries the strip to the new scale where it stands.
        carrusel.Escalar(2.0);
        QCOMPARE(carrusel.marco(0).left, -300.0);
        QCOMPARE(carrusel.marco(1).left, 2 * (kAncho - 150));
        QCOMPARE(carrusel.marco(1).width, 2 * kAncho);
        QCOMPARE(carrusel.SiguienteFoto(), 3);
    }
};

QTEST_APPLESS_MAIN(TestCarrusel)
#include "tst_carrusel.moc"
