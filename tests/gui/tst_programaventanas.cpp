#include "gui/ProgramWindows.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QtTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

enum class Primera
{
    Form,
    AvisoConexion,
    AceptarActualizaciones
};

} // namespace

Q_DECLARE_METATYPE(Primera)

class TestProgramWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The preparation for the first window (fontconfig's warm-up) runs once,
    // before whichever window comes first is built, and never again.
    void preparesBeforeTheFirstWindow_data()
    {
        QTest::addColumn<Primera>("first");
        QTest::newRow("formulario") << Primera::Form;
        QTest::newRow("aviso de conexión") << Primera::AvisoConexion;
        QTest::newRow("aceptar actualizaciones") << Primera::AceptarActualizaciones;
    }
    void preparesBeforeTheFirstWindow()
    {
        QFETCH(Primera, first);
        FakeClock clock;
        ProgramWindows windows(clock);
        QStringList order;
        windows.registerWith(Form::Principal, [&order] {
            order << u"formulario"_s;
            return new QWidget;
        });
        windows.registerConnectionNotice([&order](bool) { order << u"aviso"_s; });
        windows.registerAcceptUpdates([&order] { order << u"actualizaciones"_s; });
        windows.setBeforeFirstWindow([&order] { order << u"preparar"_s; });

        switch (first) {
        case Primera::Form:
            windows.showForm(Form::Principal);
            break;
        case Primera::AvisoConexion:
            windows.showConnectionNotice(false);
            break;
        case Primera::AceptarActualizaciones:
            windows.showAcceptUpdates();
            break;
        }
        QCOMPARE(order.size(), 2);
        QCOMPARE(order.first(), u"preparar"_s);

        windows.showForm(Form::Principal);
        windows.showConnectionNotice(true);
        QCOMPARE(order.count(u"preparar"_s), 1);
        QCOMPARE(order.size(), 4);
        qDeleteAll(QApplication::topLevelWidgets());
    }

    // A notice waits for the next menu, shows on it without blocking, and
    // goes with a click; a login form never gets it.
    void menuNoticeOnTheNextMenu()
    {
        FakeClock clock;
        ProgramWindows windows(clock);
        QList<QWidget*> forms;
        for (const Form form : {Form::Contrasena, Form::Principal}) {
            windows.registerWith(form, [&forms] {
                forms << new QWidget;
                forms.last()->resize(800, 600);
                return forms.last();
            });
        }
        windows.showMenuNotice(u"Hoy no se ha hecho la copia en la carpeta externa."_s);
        windows.showForm(Form::Contrasena);
        QVERIFY(!forms[0]->findChild<QLabel*>(u"lblAvisoEstado"_s));

        windows.showForm(Form::Principal);
        auto* notice = forms[1]->findChild<QLabel*>(u"lblAvisoEstado"_s);
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QVERIFY(notice->text().contains(u"carpeta externa"_s));
        QCOMPARE(notice->width(), 800);
        QCOMPARE(notice->geometry().bottom(), 599);
        QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
        forms[1]->resize(1000, 700);
        QCOMPARE(notice->geometry().bottom(), 699);

        const QPointer<QLabel> watched(notice);
        QTest::mouseClick(notice, Qt::LeftButton);
        QVERIFY(!notice->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 5000);

        // Told once: the next menu is plain.
        windows.showForm(Form::Principal);
        QVERIFY(!forms[2]->findChild<QLabel*>(u"lblAvisoEstado"_s));
        qDeleteAll(QApplication::topLevelWidgets());
    }
};

QTEST_MAIN(TestProgramWindows)
#include "tst_programaventanas.moc"
