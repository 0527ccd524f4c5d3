#include "components/ColourScheme.h"
#include "components/WidgetFormScaler.h"
#include "login/ui/PanelEmpleados.h"

#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QList<FichaPanel> cardsOf(int cuantas, const QString& foto = {})
{
    QList<FichaPanel> cards;
    for (int i = 1; i <= cuantas; ++i)
        cards.append({u"%1"_s.arg(255 * i),
                      i == 1 ? foto : QString(),
                      u"Empleado %1"_s.arg(i),
                      QString::number(i),
                      {},
                      {}});
    cards.append(FichaPanel {});
    return cards;
}

// A panel of `ancho` x `alto` pixels showing the tiles, on screen (offscreen platform).
struct Panel
{
    PanelEmpleados panel;
    explicit Panel(const QList<FichaPanel>& cards, int ancho = 400, int alto = 300)
    {
        panel.resize(ancho, alto);
        panel.Preparar();
        panel.CargarFichas(cards);
        panel.Dibujar();
        panel.show();
    }
    QWidget* ficha(int i) const { return panel.cards().at(i); }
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
        for (QWidget* ficha : panel.cards())
            QVERIFY(ficha->height() >= 48 && ficha->width() >= 48);
        panel.CargarFichas(cardsOf(0));
        panel.Dibujar();
        QCOMPARE(panel.cards().size(), 0);
    }

    void chooseWithKeyboard_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Intro del teclado numérico") << int(Qt::Key_Enter);
        QTest::newRow("Espacio") << int(Qt::Key_Space);
    }
    void chooseWithKeyboard()
    {
        QFETCH(int, tecla);
        // 400 px hold three tiles per row.
        Panel p(cardsOf(7));
        QVERIFY(QTest::qWaitForWindowExposed(&p.panel));
        QSignalSpy elegida(&p.panel, &PanelEmpleados::FichaElegida);
        p.ficha(0)->setFocus();
        QTest::keyClick(p.ficha(0), Qt::Key_Right);
        QVERIFY(p.ficha(1)->hasFocus());
        QTest::keyClick(p.ficha(1), Qt::Key_Down);
        QVERIFY(p.ficha(4)->hasFocus());
        QTest::keyClick(p.ficha(4), Qt::Key_Down); // no tile below the last row
        QVERIFY(p.ficha(4)->hasFocus());
        QCOMPARE(elegida.size(), 0);
        QTest::keyClick(p.ficha(4), Qt::Key(tecla));
        QCOMPARE(elegida.size(), 1);
        QCOMPARE(p.panel.TextoElegido(), u"Empleado 5"_s);
        QCOMPARE(p.panel.IdElegido(), u"5"_s);
    }

    void chooseWithMouse()
    {
        Panel p(cardsOf(2));
        QSignalSpy elegida(&p.panel, &PanelEmpleados::FichaElegida);
        QTest::mouseClick(p.ficha(1), Qt::LeftButton);
        QCOMPARE(elegida.size(), 1);
        QCOMPARE(p.panel.IdElegido(), u"2"_s);
        // Preparar forgets the pick.
        p.panel.Preparar();
        QCOMPARE(p.panel.IdElegido(), QString());
        QCOMPARE(p.panel.cards().size(), 0);
    }

    void scrolling()
    {
        Panel pocos(cardsOf(2));
        QCOMPARE(pocos.panel.scrollArea()->verticalScrollBar()->maximum(), 0);

        Panel muchos(cardsOf(30));
        QVERIFY(QTest::qWaitForWindowExposed(&muchos.panel));
        QScrollBar* barra = muchos.panel.scrollArea()->verticalScrollBar();
        QVERIFY(barra->maximum() > 0);
        QCOMPARE(barra->value(), 0);
        // Moving the focus to a tile out of view brings it into view.
        QWidget* ultima = muchos.ficha(29);
        ultima->setFocus();
        QVERIFY(barra->value() > 0);
        const QRect visible = muchos.panel.scrollArea()->viewport()->rect();
        const QRect enVista(ultima->mapTo(muchos.panel.scrollArea()->viewport(), QPoint(0, 0)),
                            ultima->size());
        QVERIFY(visible.contains(enVista));
    }

    void escalar()
    {
        Panel p(cardsOf(4), 800, 600);
        QCOMPARE(p.ficha(0)->size(), QSize(PanelEmpleados::kCardWidth, PanelEmpleados::kCardHeight));
        p.panel.Escalar(2.0, 1.5);
        QCOMPARE(p.ficha(0)->size(),
                 QSize(2 * PanelEmpleados::kCardWidth, qRound(1.5 * PanelEmpleados::kCardHeight)));
        // Larger tiles: fewer per row.
        QVERIFY(p.ficha(3)->y() > p.ficha(0)->y());
        p.panel.Escalar(0.5, 0.5);
        QCOMPARE(p.ficha(0)->size(), QSize(PanelEmpleados::kCardWidth / 2, PanelEmpleados::kCardHeight / 2));
        QCOMPARE(p.ficha(3)->y(), p.ficha(0)->y());
        // Tiles drawn after scaling take the scale too.
        p.panel.CargarFichas(cardsOf(1));
        p.panel.Dibujar();
        QCOMPARE(p.ficha(0)->size(), QSize(PanelEmpleados::kCardWidth / 2, PanelEmpleados::kCardHeight / 2));
    }

    // The tile's colour shows in its caption strip; the photo fills the photo
    // area, and a missing photo gives a drawn picture.
    void colours()
    {
        QTemporaryDir carpeta;
        const QString foto = carpeta.path() + u"/verde.png"_s;
        QImage verde(40, 40, QImage::Format_RGB32);
        verde.fill(QColor(0, 200, 0));
        QVERIFY(verde.save(foto));

        QList<FichaPanel> cards = cardsOf(2, foto);
        cards[0].Color = colourNumberText(QColor(200, 0, 0));
        cards[1].Color = colourNumberText(QColor(0, 0, 200));
        Panel p(cards);
        const QColor comun(240, 200, 0);
        p.panel.setColor1(comun);
        p.panel.setColor2(Qt::white);
        p.panel.setColor3(Qt::white);

        const auto colorFranja = [&](int i) {
            const QImage imagen = p.ficha(i)->grab().toImage();
            return QColor(imagen.pixel(8, imagen.height() - 14));
        };
        const auto colorFoto = [&](int i) {
            const QImage imagen = p.ficha(i)->grab().toImage();
            return QColor(imagen.pixel(imagen.width() / 2, imagen.height() / 3));
        };

        p.panel.setUsarColores(true);
        QCOMPARE(colorFranja(0), QColor(200, 0, 0));
        QCOMPARE(colorFranja(1), QColor(0, 0, 200));
        p.panel.setUsarColores(false);
        QCOMPARE(colorFranja(0), comun);
        QCOMPARE(colorFranja(1), comun);

        QCOMPARE(colorFoto(0), QColor(0, 200, 0));
        QVERIFY(colorFoto(1) != QColor(0, 200, 0));
        QVERIFY(colorFoto(1) != comun);
    }
};

QTEST_MAIN(TestPanelEmpleados)
#include "tst_panelempleados.moc"
