#include "gui/ProgramaVentanas.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <QtTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

enum class Primera
{
    Formulario,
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
        QTest::newRow("formulario") << Primera::Formulario;
        QTest::newRow("aviso de conexión") << Primera::AvisoConexion;
        QTest::newRow("aceptar actualizaciones") << Primera::AceptarActualizaciones;
    }
    void preparaAntesDeLaPrimeraVentana()
    {
        QFETCH(Primera, primera);
        FakeClock reloj;
        ProgramaVentanas ventanas(reloj);
        QStringList orden;
        ventanas.registrar(Formulario::Principal, [&orden] {
            orden << u"formulario"_s;
            return new QWidget;
        });
        ventanas.registrarAvisoConexion([&orden](bool) { orden << u"aviso"_s; });
        ventanas.registrarAceptarActualizaciones([&orden] { orden << u"actualizaciones"_s; });
        ventanas.setBeforeFirstWindow([&orden] { orden << u"preparar"_s; });

        switch (primera) {
        case Primera::Formulario:
            ventanas.Mostrar(Formulario::Principal);
            break;
        case Primera::AvisoConexion:
            ventanas.MostrarAvisoConexion(false);
            break;
        case Primera::AceptarActualizaciones:
            ventanas.MostrarAceptarActualizaciones();
            break;
        }
        QCOMPARE(orden.size(), 2);
        QCOMPARE(orden.first(), u"preparar"_s);

        ventanas.Mostrar(Formulario::Principal);
        ventanas.MostrarAvisoConexion(true);
        QCOMPARE(orden.count(u"preparar"_s), 1);
        QCOMPARE(orden.size(), 4);
        qDeleteAll(QApplication::topLevelWidgets());
    }
};

QTEST_MAIN(TestProgramaVentanas)
#include "tst_programaventanas.moc"
