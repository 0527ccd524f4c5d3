#include "components/ColourScheme.h"
#include "components/WidgetFormScaler.h"
#include "login/ui/PanelEmpleados.h"

#include <QImage>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QList<FichaPanel> cardsOf(int howMany, const QString& photo = {})
{
    QList<FichaPanel> cards;
    for (int i = 1; i <= howMany; ++i)
        cards.append({u"%1"_s.arg(255 * i),
                      i == 1 ? photo : QString(),
                      u"Empleado %1"_s.arg(i),
                      QString::number(i),
                      {},
                      {}});
    cards.append(FichaPanel {});
    return cards;
}

// A panel of `width` x `height` pixels showing the tiles, on screen (offscreen platform).
struct Panel
{
    PanelEmpleados panel;
    explicit Panel(const QList<FichaPanel>& cards, int width = 400, int height = 300)
    {
        panel.resize(width, height);
        panel.Preparar();
        panel.CargarFichas(cards);
        panel.Dibujar();
        panel.show();
    }
    QWidget* card(int i) const { return panel.cards().at(i); }
};

} // namespace

// The employee tile panel: tiles, picking with mouse and keyboard, scrolling,
// scaling and colours.
class TestPanelEmpleados : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cardsDrawn()
    {
        PanelEmpleados panel;
        QVERIFY(panel.property(WidgetFormScaler::kScalesOwnChildren).toBool());
        panel.Preparar();
        panel.CargarFichas(cardsOf(3));
        QCOMPARE(panel.cards().size(), 0); // nothing before Dibujar
        panel.Dibujar();
        // The closing empty record gets no tile.
        QCOMPARE(panel.cards().size(), 3);
        for (QWidget* card : panel.cards())
            QVERIFY(card->height() >= 48 && card->width() >= 48);
        panel.CargarFichas(cardsOf(0));
        panel.Dibujar();
        QCOMPARE(panel.cards().size(), 0);
    }

    void chooseWithKeyboard_data()
    {
        QTest::addColumn<int>("keyPress");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Intro del teclado numérico") << int(Qt::Key_Enter);
        QTest::newRow("Espacio") << int(Qt::Key_Space);
    }
    void chooseWithKeyboard()
    {
        QFETCH(int, keyPress);
        // 400 px hold three tiles per row.
        Panel p(cardsOf(7));
        QVERIFY(QTest::qWaitForWindowExposed(&p.panel));
        QSignalSpy chosen(&p.panel, &PanelEmpleados::FichaElegida);
        p.card(0)->setFocus();
        QTest::keyClick(p.card(0), Qt::Key_Right);
        QVERIFY(p.card(1)->hasFocus());
        QTest::keyClick(p.card(1), Qt::Key_Down);
        QVERIFY(p.card(4)->hasFocus());
        QTest::keyClick(p.card(4), Qt::Key_Down); // no tile below the last row
        QVERIFY(p.card(4)->hasFocus());
        QCOMPARE(chosen.size(), 0);
        QTest::keyClick(p.card(4), Qt::Key(keyPress));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(p.panel.TextoElegido(), u"Empleado 5"_s);
        QCOMPARE(p.panel.IdElegido(), u"5"_s);
    }

    void chooseWithMouse()
    {
        Panel p(cardsOf(2));
        QSignalSpy chosen(&p.panel, &PanelEmpleados::FichaElegida);
        QTest::mouseClick(p.card(1), Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(p.panel.IdElegido(), u"2"_s);
        // Preparar forgets the pick.
        p.panel.Preparar();
        QCOMPARE(p.panel.IdElegido(), QString());
        QCOMPARE(p.panel.cards().size(), 0);
    }

    void scrolling()
    {
        Panel few(cardsOf(2));
        QCOMPARE(few.panel.scrollArea()->verticalScrollBar()->maximum(), 0);

        Panel many(cardsOf(30));
        QVERIFY(QTest::qWaitForWindowExposed(&many.panel));
        QScrollBar* bar = many.panel.scrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        // Moving the focus to a tile out of view brings it into view.
        QWidget* last = many.card(29);
        last->setFocus();
        QVERIFY(bar->value() > 0);
        const QRect visible = many.panel.scrollArea()->viewport()->rect();
        const QRect shownRect(last->mapTo(many.panel.scrollArea()->viewport(), QPoint(0, 0)), last->size());
        QVERIFY(visible.contains(shownRect));
    }

    // With a finger: a tap picks a tile as a click does; a drag scrolls the
    // tiles and picks none, even when it starts and ends on a tile.
    void tapAndDrag()
    {
        QPointingDevice* screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        Panel many(cardsOf(30));
        QVERIFY(QTest::qWaitForWindowExposed(&many.panel));
        QSignalSpy chosen(&many.panel, &PanelEmpleados::FichaElegida);
        QScrollBar* bar = many.panel.scrollArea()->verticalScrollBar();
        const auto centre = [&](int index) {
            return many.card(index)->mapTo(&many.panel, many.card(index)->rect().center());
        };

        const QPoint start = centre(4); // in full view: its focus scrolls nothing
        QTest::touchEvent(&many.panel, screen).press(0, start);
        QPoint at = start;
        for (int step = 0; step < 12; ++step) {
            QTest::qWait(10);
            at -= QPoint(0, 15);
            QTest::touchEvent(&many.panel, screen).move(0, at);
        }
        QTest::touchEvent(&many.panel, screen).release(0, at);
        QTRY_VERIFY(bar->value() > 0);
        QTRY_VERIFY(QScroller::scroller(many.panel.scrollArea()->viewport())->state() == QScroller::Inactive);
        QTest::qWait(100);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(many.panel.IdElegido(), QString());

        // A tap on a tile in view after the scroll picks exactly that tile.
        const QRect view = many.panel.scrollArea()->viewport()->rect();
        int inView = -1;
        for (int i = 0; i < 30 && inView < 0; ++i) {
            if (view.contains(QRect(many.card(i)->mapTo(many.panel.scrollArea()->viewport(), QPoint()),
                                    many.card(i)->size())))
                inView = i;
        }
        QVERIFY(inView > 0);
        QTest::touchEvent(&many.panel, screen).press(0, centre(inView));
        QTest::touchEvent(&many.panel, screen).release(0, centre(inView));
        QTRY_COMPARE(chosen.size(), 1);
        QCOMPARE(many.panel.IdElegido(), QString::number(inView + 1));
    }

    void escalar()
    {
        Panel p(cardsOf(4), 800, 600);
        QCOMPARE(p.card(0)->size(), QSize(PanelEmpleados::kCardWidth, PanelEmpleados::kCardHeight));
        p.panel.Escalar(2.0, 1.5);
        QCOMPARE(p.card(0)->size(),
                 QSize(2 * PanelEmpleados::kCardWidth, qRound(1.5 * PanelEmpleados::kCardHeight)));
        // Larger tiles: fewer per row.
        QVERIFY(p.card(3)->y() > p.card(0)->y());
        p.panel.Escalar(0.5, 0.5);
        QCOMPARE(p.card(0)->size(), QSize(PanelEmpleados::kCardWidth / 2, PanelEmpleados::kCardHeight / 2));
        QCOMPARE(p.card(3)->y(), p.card(0)->y());
        // Tiles drawn after scaling take the scale too.
        p.panel.CargarFichas(cardsOf(1));
        p.panel.Dibujar();
        QCOMPARE(p.card(0)->size(), QSize(PanelEmpleados::kCardWidth / 2, PanelEmpleados::kCardHeight / 2));
    }

    // The tile's colour shows in its caption strip; the photo fills the photo
    // area, and a missing photo gives a drawn picture.
    void colours()
    {
        QTemporaryDir folder;
        const QString photo = folder.path() + u"/verde.png"_s;
        QImage green(40, 40, QImage::Format_RGB32);
        green.fill(QColor(0, 200, 0));
        QVERIFY(green.save(photo));

        QList<FichaPanel> cards = cardsOf(2, photo);
        cards[0].Color = colourNumberText(QColor(200, 0, 0));
        cards[1].Color = colourNumberText(QColor(0, 0, 200));
        Panel p(cards);
        const QColor shared(240, 200, 0);
        p.panel.setColor1(shared);
        p.panel.setColor2(Qt::white);
        p.panel.setColor3(Qt::white);

        const auto stripeColour = [&](int i) {
            const QImage image = p.card(i)->grab().toImage();
            return QColor(image.pixel(8, image.height() - 14));
        };
        const auto photoColour = [&](int i) {
            const QImage image = p.card(i)->grab().toImage();
            return QColor(image.pixel(image.width() / 2, image.height() / 3));
        };

        p.panel.setUsarColores(true);
        QCOMPARE(stripeColour(0), QColor(200, 0, 0));
        QCOMPARE(stripeColour(1), QColor(0, 0, 200));
        p.panel.setUsarColores(false);
        QCOMPARE(stripeColour(0), shared);
        QCOMPARE(stripeColour(1), shared);

        QCOMPARE(photoColour(0), QColor(0, 200, 0));
        QVERIFY(photoColour(1) != QColor(0, 200, 0));
        QVERIFY(photoColour(1) != shared);
    }
};

QTEST_MAIN(TestPanelEmpleados)
#include "tst_panelempleados.moc"
