#include "components/ColourScheme.h"
#include "startup/ui/ControlsNotice.h"
#include "startup/ui/FrmAvisoConexion.h"
#include "startup/ui/FrmAvisoConexionKMO.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<QDialog> createNotice(Environment& e, bool kmo)
{
    if (kmo)
        return std::make_unique<FrmAvisoConexionKMO>(e);
    return std::make_unique<FrmAvisoConexion>(e);
}

template<typename T> T* control(QWidget& form, const QString& name)
{
    T* found = form.findChild<T*>(name);
    if (!found)
        qFatal("falta el control %s", qPrintable(name));
    return found;
}

} // namespace

// The two connection failure notices: blink, help links, exit.
class TestAvisoConexion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blinking_data()
    {
        QTest::addColumn<bool>("kmo");
        QTest::addColumn<QColor>("alternate");
        QTest::newRow("frmAvisoConexion") << false << colourFromNumber(0x0000C0);
        QTest::newRow("frmAvisoConexionKMO") << true << QColor(255, 0, 0);
    }
    void blinking()
    {
        QFETCH(bool, kmo);
        QFETCH(QColor, alternate);
        TestEnvironment t(Backend::SQLite);
        auto notice = createNotice(t.environment, kmo);
        auto* titular = control<QLabel>(*notice, u"Label3"_s);
        auto* tmrAlerta2 = control<QTimer>(*notice, u"tmrAlerta2"_s);
        QVERIFY(tmrAlerta2->isActive());
        QCOMPARE(tmrAlerta2->interval(), 300);
        if (!kmo)
            QCOMPARE(backgroundColour(*control<QWidget>(*notice, u"fr_SeparacionH1"_s)), alternate);

        QList<QColor> colours;
        for (int tic = 0; tic < 4; ++tic) {
            QVERIFY(QMetaObject::invokeMethod(tmrAlerta2, "timeout"));
            colours.append(textColour(*titular));
        }
        const QColor black(Qt::black);
        QCOMPARE(colours, (QList<QColor> {black, alternate, black, alternate}));

        // The real timer keeps it going.
        const QColor before = textColour(*titular);
        QTRY_VERIFY_WITH_TIMEOUT(textColour(*titular) != before, 5000);
    }

    void texts()
    {
        TestEnvironment t(Backend::SQLite);
        FrmAvisoConexion notice(t.environment);
        QCOMPARE(notice.objectName(), u"frmAvisoConexion"_s);
        QVERIFY(control<QLabel>(notice, u"Label8"_s)
                    ->text()
                    .startsWith(u"CASO  1 = Esto le puede estar  pasando"_s));
        QVERIFY(control<QPushButton>(notice, u"Command1"_s)->isHidden());
        QCOMPARE(control<QLabel>(notice, u"Label3"_s)->geometry(), QRect(163, 20, 708, 63));

        FrmAvisoConexionKMO kmo(t.environment);
        QCOMPARE(kmo.objectName(), u"frmAvisoConexionKMO"_s);
        QCOMPARE(control<QLabel>(kmo, u"Label2"_s)->text(),
                 u"Nota: Si no soluciona este problema consulte a su tecnico o, si tiene la asistencia "
                 "contratada con la empresa fabricante del software, pongase en contacto al correo "_s
                     + t.settings.supportEmail());
        QCOMPARE(backgroundColour(kmo), QColor(Qt::white));
        QVERIFY(!kmo.findChild<QWidget*>(u"Label6"_s));
    }

    void links_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("antivirus");
        QTest::newRow("Label6") << u"Label6"_s << false;
        QTest::newRow("Label7") << u"Label7"_s << false;
        QTest::newRow("imgMasInfo_3") << u"imgMasInfo_3"_s << false;
        QTest::newRow("Label2") << u"Label2"_s << true;
        QTest::newRow("Label9") << u"Label9"_s << true;
        QTest::newRow("imgMasInfo_4") << u"imgMasInfo_4"_s << true;
    }
    void links()
    {
        QFETCH(QString, name);
        QFETCH(bool, antivirus);
        TestEnvironment t(Backend::SQLite);
        FrmAvisoConexion notice(t.environment);
        notice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notice));

        auto* pressed = control<QWidget>(notice, name);
        QTest::mouseClick(pressed, Qt::LeftButton, {}, pressed->rect().center());
        const QString page
            = antivirus ? t.settings.antivirusHelpAddress() : t.settings.smartScreenHelpAddress();
        QCOMPARE(t.fake.shell.opened, QStringList {page});

        // A quick second click (a double click) opens it again.
        QTest::mouseClick(pressed, Qt::LeftButton, {}, pressed->rect().center());
        QCOMPARE(t.fake.shell.opened, (QStringList {page, page}));

        // A page the shell cannot open is ignored and the notice stays.
        t.fake.shell.openSucceeds = false;
        QTest::mouseClick(pressed, Qt::LeftButton, {}, pressed->rect().center(), 1000);
        QVERIFY(notice.isVisible());
        QVERIFY(!t.windows.finished);
    }

    void otherTextsOpenNothing()
    {
        TestEnvironment t(Backend::SQLite);
        FrmAvisoConexion notice(t.environment);
        notice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        for (const QString& name : {u"Label8"_s, u"Label5"_s, u"Label4"_s}) {
            auto* text = control<QWidget>(notice, name);
            QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
        }
        // Pressing outside before releasing over the link is not a click on it.
        auto* link = control<QWidget>(notice, u"Label7"_s);
        QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
        QVERIFY(t.fake.shell.opened.isEmpty());
    }

    void exit_data()
    {
        QTest::addColumn<bool>("kmo");
        QTest::newRow("frmAvisoConexion") << false;
        QTest::newRow("frmAvisoConexionKMO") << true;
    }
    void exit()
    {
        QFETCH(bool, kmo);
        TestEnvironment t(Backend::SQLite);
        auto notice = createNotice(t.environment, kmo);
        t.c().resetStatistics();
        control<QPushButton>(*notice, u"Command3"_s)->click();
        QCOMPARE(t.windows.finished, std::optional<int>(0));
        QCOMPARE(t.c().statistics().statements, std::uint64_t(0));
        QVERIFY(t.c().isOpen());
    }

    // The hidden developer button stores the texts only when a database is open.
    void collectTexts()
    {
        TestEnvironment t(Backend::SQLite);
        FrmAvisoConexion notice(t.environment);
        auto* command1 = control<QPushButton>(notice, u"Command1"_s);
        const QString tally = u"select * from Traducciones where Form = 'frmAvisoConexion'"_s;
        QCOMPARE(t.c().countRows(tally), qint64(0));
        command1->click();
        QVERIFY(t.c().countRows(tally) > 0);

        t.c().close();
        command1->click();
        QVERIFY(!t.windows.finished);
    }

    // Shown modally; any close other than the exit button hands back to the caller.
    void showModal_data()
    {
        QTest::addColumn<bool>("kmo");
        QTest::addColumn<QString>("form");
        QTest::newRow("otros tipos") << false << u"frmAvisoConexion"_s;
        QTest::newRow("KMO") << true << u"frmAvisoConexionKMO"_s;
    }
    void showModal()
    {
        QFETCH(bool, kmo);
        QFETCH(QString, form);
        TestEnvironment t(Backend::SQLite);
        QStringList closed;
        QTimer close;
        QObject::connect(&close, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                closed.append(modal->objectName());
                modal->close();
            }
        });
        close.start(20);
        showConnectionNotice(t.environment, kmo);
        QCOMPARE(closed, QStringList {form});
        QVERIFY(!t.windows.finished);
    }
};

QTEST_MAIN(TestAvisoConexion)
#include "tst_avisoconexion.moc"
