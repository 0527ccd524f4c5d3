#include "menu/MenuAnimations.h"
#include "menu/MenuPresentation.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The step logic of the menu's slides and the texts it builds, without widgets.
class TestMenuLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slidingButton_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<QList<double>>("steps");
        // Destination 1245 - (885 - 50) = 410 in every row. A picture that
        // rests near it (the designed place is 20 units left of it) starts
        // 400 units right of it, so the slide is four steps of 100.
        QTest::addColumn<double>("start");
        QTest::newRow("diseño") << 390.0 << QList<double> {710, 610, 510, 410} << 810.0;
        QTest::newRow("en el destino") << 410.0 << QList<double> {710, 610, 510, 410} << 810.0;
        QTest::newRow("cerca") << 790.0 << QList<double> {710, 610, 510, 410} << 810.0;
        QTest::newRow("desde la derecha") << 1000.0 << QList<double> {900, 800, 700, 600, 500, 410} << 1000.0;
        QTest::newRow("a un paso exacto") << 910.0 << QList<double> {810, 710, 610, 510, 410} << 910.0;
    }
    void slidingButton()
    {
        QFETCH(double, left);
        QFETCH(QList<double>, steps);
        QFETCH(double, start);
        ButtonSlide d;
        QVERIFY(!d.load(u"cmd_Caja"_s, left, 885, 1245));
        QCOMPARE(d.DestinoBoton(), 410.0);
        QCOMPARE(d.buttonLeft(), start);
        QList<double> seen;
        for (int i = 0; i < 20 && d.timerActive(); ++i)
            seen.append(d.advance()->Left);
        QCOMPARE(seen, steps);
        QVERIFY(!d.advance()); // the timer is off
    }

    void anotherButtonEndsThePrevious()
    {
        ButtonSlide d;
        d.load(u"cmd_Caja"_s, 1000, 885, 1245);
        QCOMPARE(d.advance()->Left, 900.0);
        // The same button hovered again keeps its place in the slide.
        QVERIFY(!d.load(u"cmd_Caja"_s, 0, 885, 1245));
        QCOMPARE(d.advance()->Left, 800.0);
        const auto previous = d.load(u"cmd_Stock"_s, 390, 885, 1245);
        QVERIFY(previous);
        QCOMPARE(previous->button, u"cmd_Caja"_s);
        QCOMPARE(previous->Left, 410.0);
        QCOMPARE(d.BotonDeslizado(), u"cmd_Stock"_s);
        QVERIFY(d.timerActive());
    }

    void noticeComesInAndOut()
    {
        // Frame4 9360 high, panel 4000: resting top 9360 - 4000 - 30 = 5330.
        NoticeSlide d;
        d.start(true, 9360);
        double minimum = 9360;
        int ticks = 0;
        std::optional<NoticeSlide::Step> step;
        while (d.timerActive() && ticks < 100) {
            step = d.advance(9360, 4000);
            minimum = std::min(minimum, step->Top);
            QVERIFY(step->Visible);
            ++ticks;
        }
        QCOMPARE(step->Top, 5330.0);
        QCOMPARE(minimum, 5330.0); // never above its resting place
        QCOMPARE(ticks, 41);

        // "Recordar mas tarde": down to exactly the bottom, then hidden.
        d.start(false, 5330);
        ticks = 0;
        while (d.timerActive() && ticks < 100) {
            step = d.advance(9360, 4000);
            ++ticks;
        }
        QCOMPARE(step->Top, 9360.0);
        QVERIFY(!step->Visible);
        QCOMPARE(ticks, 41);
    }

    void noticeReversesWithoutJumping()
    {
        NoticeSlide d;
        d.start(true, 9360);
        d.advance(9360, 4000);
        d.advance(9360, 4000);
        // A new request keeps the slide's own position and only turns it.
        d.start(false, 1234);
        QCOMPARE(d.advance(9360, 4000)->Top, 9260.0);
    }

    void texts()
    {
        QCOMPARE(userTextPrincipal(u"3"_s, QString()), u"Terminal: 3"_s);
        QCOMPARE(userTextPrincipal(u"3"_s, u"Lucía"_s), u"Terminal: 3 - Usuario: Lucía"_s);
        QCOMPARE(userTextKMO(u"Apertura: XXX"_s, QString()), u"Apertura: Director"_s);
        QCOMPARE(userTextKMO(u"XXX abre XXX"_s, u"Marta"_s), u"Marta abre Marta"_s);
        const ProductVersion v {26, 5, 1};
        QCOMPARE(titlePrincipal(ProgramType::Peluqueria, v), u"PELUQUERIA 26.5.1"_s);
        QCOMPARE(titlePrincipalKMO(ProgramType::Kmo, u"14/05/2026"_s, v),
                 u"KMO Punto de Venta 2026 - 26.5.1"_s);
        QCOMPARE(typeSubtitle(ProgramType::Restaurante), std::nullopt);
        QCOMPARE(typeSubtitle(ProgramType::Perfumeria), u"KMO - Perfumería - Droguería"_s);
    }
};

QTEST_GUILESS_MAIN(TestMenuLogic)
#include "tst_menulogic.moc"
