#include "common/Formularios.h"
#include "TestEntorno.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Which main window follows which, by program type.
class TestFormularios : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void siguienteFormulario_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<Formulario>("trasLogin");
        QTest::addColumn<Formulario>("sinContrasena");
        QTest::addColumn<Formulario>("loginDesdeKMO");

        QTest::newRow("KMO") << u"KMO"_s << Formulario::PrincipalKMO << Formulario::PrincipalKMO
                             << Formulario::ContrasenaKMO;
        // Types that merely contain "KMO": the reduced menu only when no password is asked.
        QTest::newRow("KMOTALLACOLOR") << u"KMOTALLACOLOR"_s << Formulario::Principal
                                       << Formulario::PrincipalKMO << Formulario::Contrasena;
        QTest::newRow("KMOPELUQUERIA") << u"KMOPELUQUERIA"_s << Formulario::Principal
                                       << Formulario::PrincipalKMO << Formulario::Contrasena;
        QTest::newRow("PELUQUERIA") << u"PELUQUERIA"_s << Formulario::Principal << Formulario::Principal
                                    << Formulario::Contrasena;
        QTest::newRow("minúsculas") << u"kmo"_s << Formulario::Principal << Formulario::Principal
                                    << Formulario::Contrasena;
    }
    void siguienteFormulario()
    {
        QFETCH(QString, tipo);
        QFETCH(Formulario, trasLogin);
        QFETCH(Formulario, sinContrasena);
        QFETCH(Formulario, loginDesdeKMO);
        QCOMPARE(MenuTrasLogin(tipo), trasLogin);
        QCOMPARE(MenuSinContrasena(tipo), sinContrasena);
        QCOMPARE(LoginDesdeMenu(Formulario::PrincipalKMO, tipo), loginDesdeKMO);
        // The full menu always goes back to the full login.
        QCOMPARE(LoginDesdeMenu(Formulario::Principal, tipo), Formulario::Contrasena);
    }

    void entornoDePrueba()
    {
        TestEntorno t(Backend::SQLite, u"KMO"_s);
        QVERIFY(t.entorno.conexion.isOpen());
        QCOMPARE(t.entorno.platform.product.productName(), u"_KMO"_s);
        QCOMPARE(nombreFormulario(Formulario::ContrasenaKMO), u"frmContraseñaKMO"_s);
    }
};

QTEST_MAIN(TestFormularios)
#include "tst_formularios.moc"
