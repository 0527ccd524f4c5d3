#include "components/WidgetFormScaler.h"
#include "db/Connection.h"
#include "help/ui/SlidingHelp.h"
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
struct TestWindow
{
    QWidget form;
    QPushButton* cmdAyuda = new QPushButton(u"Ayuda"_s, &form);
    QWidget* separatorH1 = new QWidget(&form);
    QWidget* separatorV = new QWidget(&form);
    QWidget* frame4 = new QWidget(&form);

    TestWindow()
    {
        form.setGeometry(0, 0, 1024, 739);
        cmdAyuda->setGeometry(900, 10, 100, 30);
        separatorH1->setGeometry(0, 80, 1024, 2);
        separatorV->setGeometry(260, 90, 2, 600);
        frame4->setGeometry(270, 90, 700, 100);
    }
};

int ticksUntilStop(SlidingHelp& slidingHelp)
{
    int ticks = 0;
    while (slidingHelp.tmrAyuda().isActive() && ticks < 10000) {
        slidingHelp.tmrAyuda_Timer();
        ++ticks;
    }
    return ticks;
}

} // namespace

class TestSlidingHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_fake.product.folder = m_folder.path();
        QDir(m_folder.path()).mkpath(u"Ayudas"_s);
        QFile page(m_folder.path() + u"/Ayudas/a_principal.html"_s);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body><h1>Ayuda del menu</h1></body></html>");
    }

    void menuSlidesUpAndDown()
    {
        TestWindow v;
        SlidingHelp slidingHelp(v.form, *v.cmdAyuda, *v.separatorH1,
                                HelpLayout::Principal(*v.separatorV, *v.frame4), m_fake.platform());
        slidingHelp.ColocarAyuda();
        // No page is built until it is wanted; once made, it is parked.
        QVERIFY(!v.form.findChild<HelpViewer*>());
        HelpViewer& viewer = slidingHelp.Open1();
        QCOMPARE(v.form.findChildren<HelpViewer*>().size(), 1);
        QCOMPARE(viewer.objectName(), u"Open1"_s);
        // Parked at the screen's height (768 px), 30 twips (2 px) left of the edge.
        QCOMPARE(viewer.geometry(), QRect(260, 768, 754, 0));
        QVERIFY(!slidingHelp.tmrAyuda().isActive());
        QVERIFY(viewer.isHidden());

        v.form.show();
        QTest::mouseClick(v.cmdAyuda, Qt::LeftButton);
        // The page is found regardless of the folder's letter case.
        QCOMPARE(slidingHelp.PaginaAyuda(), m_folder.path() + u"/Ayudas/a_principal.html"_s);
        QCOMPARE(viewer.Pagina(), slidingHelp.PaginaAyuda());
        QVERIFY(viewer.browser().toPlainText().contains(u"Ayuda del menu"_s));
        QVERIFY(slidingHelp.AyudaVisible());
        // Width 15360 - 3930, height 11085 - 1350, left 15360 - width - 100, top the form's height.
        QCOMPARE(viewer.geometry(), QRect(255, 739, 762, 649));
        QVERIFY(viewer.isVisible());

        // The real timer carries it up to the separator and stops.
        QTRY_VERIFY_WITH_TIMEOUT(!slidingHelp.tmrAyuda().isActive(), 10000);
        QCOMPARE(viewer.geometry().top(), 82);
        QCOMPARE(viewer.geometry().left(), 255);

        // Closing by the viewer's button slides it down to the form's own height.
        viewer.findChild<QToolButton*>(u"cmdCerrarAyuda"_s)->click();
        QVERIFY(viewer.Cerrado());
        QVERIFY(!slidingHelp.AyudaVisible());
        QVERIFY(slidingHelp.tmrAyuda().isActive());
        QCOMPARE(ticksUntilStop(slidingHelp), 100);
        QCOMPARE(viewer.geometry().top(), 739);
        QVERIFY(viewer.isHidden());
    }

    void secondPressRestartsAndCloseReverses()
    {
        TestWindow v;
        SlidingHelp slidingHelp(v.form, *v.cmdAyuda, *v.separatorH1,
                                HelpLayout::Contrasena(*v.separatorV, *v.frame4), m_fake.platform());
        slidingHelp.ColocarAyuda();
        // The logins park at their own height.
        QCOMPARE(slidingHelp.Open1().geometry().top(), 739);

        v.cmdAyuda->click();
        ticksUntilStop(slidingHelp);
        QCOMPARE(slidingHelp.Open1().geometry().top(), 82);
        v.cmdAyuda->click();
        QCOMPARE(slidingHelp.Open1().geometry().top(), 739);
        QVERIFY(!slidingHelp.Open1().Cerrado());

        for (int i = 0; i < 30; ++i)
            slidingHelp.tmrAyuda_Timer();
        QCOMPARE(slidingHelp.Open1().geometry().top(), 539); // 11085 - 3000 twips
        slidingHelp.Open1().dismiss();
        slidingHelp.tmrAyuda_Timer();
        QCOMPARE(slidingHelp.Open1().geometry().top(), 546); // 8185 twips: on the way down
        ticksUntilStop(slidingHelp);
        QCOMPARE(slidingHelp.Open1().geometry().top(), 739);
    }

    void missingPageIsShownInTheViewer()
    {
        TestWindow v;
        SlidingHelp slidingHelp(v.form, *v.cmdAyuda, *v.separatorH1, HelpLayout::PrincipalKMO(*v.frame4),
                                m_fake.platform());
        slidingHelp.ColocarAyuda();
        // KMO menu: its left edge is the reference itself.
        QCOMPARE(slidingHelp.Open1().geometry().left(), 270);
        v.cmdAyuda->click();
        QCOMPARE(slidingHelp.PaginaAyuda(), m_folder.path() + u"/Ayudas/a_principalKMO.html"_s);
        QVERIFY(slidingHelp.Open1().browser().toPlainText().contains(u"No se encuentra"_s));
        QVERIFY(slidingHelp.tmrAyuda().isActive());
    }

    void rescaleKeepsTheShownPageAtTheSeparator()
    {
        TestWindow v;
        SlidingHelp slidingHelp(v.form, *v.cmdAyuda, *v.separatorH1,
                                HelpLayout::Principal(*v.separatorV, *v.frame4), m_fake.platform());
        WidgetFormScaler scaler;
        Connection conn;
        scaler.Rescale(conn, v.form, 15360, 11085, 15360, 11085);
        slidingHelp.ColocarAyuda();
        v.form.show();
        v.cmdAyuda->click();
        ticksUntilStop(slidingHelp);

        scaler.Rescale(conn, v.form, 15360 * 1.5, 11085 * 1.5, 15360, 11085);
        QTRY_COMPARE_WITH_TIMEOUT(slidingHelp.Open1().geometry().top(), 123, 5000);
        // Right edge of the separator at 393 px: width 1536 - 393 = 1143, left 1536 - 1143 - 6.67.
        QCOMPARE(slidingHelp.Open1().geometry().left(), 386);
        QCOMPARE(slidingHelp.Open1().geometry().width(), 1143);
    }

private:
    QTemporaryDir m_folder;
    FakePlatform m_fake;
};

QTEST_MAIN(TestSlidingHelp)
#include "tst_slidinghelp.moc"
