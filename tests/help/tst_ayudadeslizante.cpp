#include "components/WidgetFormScaler.h"
#include "db/Connection.h"
#include "help/ui/AyudaDeslizante.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// A window laid out like a main menu: header separator at 80 px (bottom 82 px =
// 1230 twips), vertical separator whose right edge is at 262 px, Frame4 at 90 px.
struct VentanaPrueba
{
    QWidget formulario;
    QPushButton* cmdAyuda = new QPushButton(u"Ayuda"_s, &formulario);
    QWidget* separadorH1 = new QWidget(&formulario);
    QWidget* separadorV = new QWidget(&formulario);
    QWidget* frame4 = new QWidget(&formulario);

    VentanaPrueba()
    {
        formulario.setGeometry(0, 0, 1024, 739);
        cmdAyuda->setGeometry(900, 10, 100, 30);
        separadorH1->setGeometry(0, 80, 1024, 2);
        separadorV->setGeometry(260, 90, 2, 600);
        frame4->setGeometry(270, 90, 700, 100);
    }
};

int ticksHastaParar(AyudaDeslizante& ayuda)
{
    int ticks = 0;
    while (ayuda.tmrAyuda().isActive() && ticks < 10000) {
        ayuda.tmrAyuda_Timer();
        ++ticks;
    }
    return ticks;
}

} // namespace

class TestAyudaDeslizante : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_carpeta.isValid());
        m_fake.product.folder = m_carpeta.path();
        QDir(m_carpeta.path()).mkpath(u"Ayudas"_s);
        QFile pagina(m_carpeta.path() + u"/Ayudas/a_principal.html"_s);
        QVERIFY(pagina.open(QIODevice::WriteOnly));
        pagina.write("<html><body><h1>Ayuda del menu</h1></body></html>");
    }

    void menuSlidesUpAndDown()
    {
        VentanaPrueba v;
        AyudaDeslizante ayuda(v.formulario, *v.cmdAyuda, *v.separadorH1,
                              DisposicionAyuda::Principal(*v.separadorV, *v.frame4), m_fake.platform());
        ayuda.ColocarAyuda();
        // No page is built until it is wanted; once made, it is parked.
        QVERIFY(!v.formulario.findChild<VisorAyuda*>());
        VisorAyuda& visor = ayuda.Open1();
        QCOMPARE(v.formulario.findChildren<VisorAyuda*>().size(), 1);
        QCOMPARE(visor.objectName(), u"Open1"_s);
        // Parked at the screen's height (768 px), 30 twips (2 px) left of the edge.
        QCOMPARE(visor.geometry(), QRect(260, 768, 754, 0));
        QVERIFY(!ayuda.tmrAyuda().isActive());
        QVERIFY(visor.isHidden());

        v.formulario.show();
        QTest::mouseClick(v.cmdAyuda, Qt::LeftButton);
        // The page is found regardless of the folder's letter case.
        QCOMPARE(ayuda.PaginaAyuda(), m_carpeta.path() + u"/Ayudas/a_principal.html"_s);
        QCOMPARE(visor.Pagina(), ayuda.PaginaAyuda());
        QVERIFY(visor.navegador().toPlainText().contains(u"Ayuda del menu"_s));
        QVERIFY(ayuda.AyudaVisible());
        // Width 15360 - 3930, height 11085 - 1350, left 15360 - width - 100, top the form's height.
        QCOMPARE(visor.geometry(), QRect(255, 739, 762, 649));
        QVERIFY(visor.isVisible());

        // The real timer carries it up to the separator and stops.
        QTRY_VERIFY_WITH_TIMEOUT(!ayuda.tmrAyuda().isActive(), 10000);
        QCOMPARE(visor.geometry().top(), 82);
        QCOMPARE(visor.geometry().left(), 255);

        // Closing by the viewer's button slides it down to the form's own height.
        visor.findChild<QToolButton*>(u"cmdCerrarAyuda"_s)->click();
        QVERIFY(visor.Cerrado());
        QVERIFY(!ayuda.AyudaVisible());
        QVERIFY(ayuda.tmrAyuda().isActive());
        QCOMPARE(ticksHastaParar(ayuda), 100);
        QCOMPARE(visor.geometry().top(), 739);
        QVERIFY(visor.isHidden());
    }

    void secondPressRestartsAndCloseReverses()
    {
        VentanaPrueba v;
        AyudaDeslizante ayuda(v.formulario, *v.cmdAyuda, *v.separadorH1,
                              DisposicionAyuda::Contrasena(*v.separadorV, *v.frame4), m_fake.platform());
        ayuda.ColocarAyuda();
        // The logins park at their own height.
        QCOMPARE(ayuda.Open1().geometry().top(), 739);

        v.cmdAyuda->click();
        ticksHastaParar(ayuda);
        QCOMPARE(ayuda.Open1().geometry().top(), 82);
        v.cmdAyuda->click();
        QCOMPARE(ayuda.Open1().geometry().top(), 739);
        QVERIFY(!ayuda.Open1().Cerrado());

        for (int i = 0; i < 30; ++i)
            ayuda.tmrAyuda_Timer();
        QCOMPARE(ayuda.Open1().geometry().top(), 539); // 11085 - 3000 twips
        ayuda.Open1().Cerrar();
        ayuda.tmrAyuda_Timer();
        QCOMPARE(ayuda.Open1().geometry().top(), 546); // 8185 twips: on the way down
        ticksHastaParar(ayuda);
        QCOMPARE(ayuda.Open1().geometry().top(), 739);
    }

    void missingPageIsShownInTheViewer()
    {
        VentanaPrueba v;
        AyudaDeslizante ayuda(v.formulario, *v.cmdAyuda, *v.separadorH1,
                              DisposicionAyuda::PrincipalKMO(*v.frame4), m_fake.platform());
        ayuda.ColocarAyuda();
        // KMO menu: its left edge is the reference itself.
        QCOMPARE(ayuda.Open1().geometry().left(), 270);
        v.cmdAyuda->click();
        QCOMPARE(ayuda.PaginaAyuda(), m_carpeta.path() + u"/Ayudas/a_principalKMO.html"_s);
        QVERIFY(ayuda.Open1().navegador().toPlainText().contains(u"No se encuentra"_s));
        QVERIFY(ayuda.tmrAyuda().isActive());
    }

    void rescaleKeepsTheShownPageAtTheSeparator()
    {
        VentanaPrueba v;
        AyudaDeslizante ayuda(v.formulario, *v.cmdAyuda, *v.separadorH1,
                              DisposicionAyuda::Principal(*v.separadorV, *v.frame4), m_fake.platform());
        WidgetFormScaler escalador;
        Connection conexion;
        escalador.Rescale(conexion, v.formulario, 15360, 11085, 15360, 11085);
        ayuda.ColocarAyuda();
        v.formulario.show();
        v.cmdAyuda->click();
        ticksHastaParar(ayuda);

        escalador.Rescale(conexion, v.formulario, 15360 * 1.5, 11085 * 1.5, 15360, 11085);
        QTRY_COMPARE_WITH_TIMEOUT(ayuda.Open1().geometry().top(), 123, 5000);
        // Right edge of the separator at 393 px: width 1536 - 393 = 1143, left 1536 - 1143 - 6.67.
        QCOMPARE(ayuda.Open1().geometry().left(), 386);
        QCOMPARE(ayuda.Open1().geometry().width(), 1143);
    }

private:
    QTemporaryDir m_carpeta;
    FakePlatform m_fake;
};

QTEST_MAIN(TestAyudaDeslizante)
#include "tst_ayudadeslizante.moc"
