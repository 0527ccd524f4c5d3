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
    void preparaAntesDeLaPrimeraVentana_data()
    {
        QTest::addColumn<Primera>("primera");
        QTest::newRow("formulario") << Primera::Form;
        QTest::newRow("aviso de conexión") << Primera::AvisoConexion;
        QTest::newRow("aceptar actualizaciones") << Primera::AceptarActualizaciones;
    }
    void preparaAntesDeLaPrimeraVentana()
    {
        QFETCH(Primera, primera);
        FakeClock reloj;
        ProgramWindows ventanas(reloj);
        QStringList orden;
        ventanas.registrar(Form::Principal, [&orden] {
            orden << u"formulario"_s;
            return new QWidget;
        });
        ventanas.registerConnectionNotice([&orden](bool) { orden << u"aviso"_s; });
        ventanas.registerAcceptUpdates([&orden] { orden << u"actualizaciones"_s; });
        ventanas.setBeforeFirstWindow([&orden] { orden << u"preparar"_s; });

        switch (primera) {
        case Primera::Form:
            ventanas.showForm(Form::Principal);
            break;
        case Primera::AvisoConexion:
            ventanas.showConnectionNotice(false);
            break;
        case Primera::AceptarActualizaciones:
            ventanas.showAcceptUpdates();
            break;
        }
        QCOMPARE(orden.size(), 2);
        QCOMPARE(orden.first(), u"preparar"_s);

        ventanas.showForm(Form::Principal);
        ventanas.showConnectionNotice(true);
        QCOMPARE(orden.count(u"preparar"_s), 1);
        QCOMPARE(orden.size(), 4);
        qDeleteAll(QApplication::topLevelWidgets());
    }
};

QTEST_MAIN(TestProgramaVentanas)
#include "tst_programaventanas.moc"
