#include "gui/ProgramWindows.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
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

class TestProgramaVentanas : public QObject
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
};

QTEST_MAIN(TestProgramaVentanas)
#include "tst_programaventanas.moc"
