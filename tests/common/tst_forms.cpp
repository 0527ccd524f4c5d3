#include "common/Forms.h"
#include "TestEnvironment.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Which main window follows which, by program type.
class TestForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextForm_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<Form>("afterLogin");
        QTest::addColumn<Form>("withoutPassword");
        QTest::addColumn<Form>("loginFromKMO");

        QTest::newRow("KMO") << u"KMO"_s << Form::PrincipalKMO << Form::PrincipalKMO << Form::ContrasenaKMO;
        // Types that merely contain "KMO": the reduced menu only when no password is asked.
        QTest::newRow("KMOTALLACOLOR")
            << u"KMOTALLACOLOR"_s << Form::Principal << Form::PrincipalKMO << Form::Contrasena;
        QTest::newRow("KMOPELUQUERIA")
            << u"KMOPELUQUERIA"_s << Form::Principal << Form::PrincipalKMO << Form::Contrasena;
        QTest::newRow("PELUQUERIA") << u"PELUQUERIA"_s << Form::Principal << Form::Principal
                                    << Form::Contrasena;
        QTest::newRow("RESTAURANTE") << u"RESTAURANTE"_s << Form::Principal << Form::Principal
                                     << Form::Contrasena;
    }
    void nextForm()
    {
        QFETCH(QString, type);
        QFETCH(Form, afterLogin);
        QFETCH(Form, withoutPassword);
        QFETCH(Form, loginFromKMO);
        QCOMPARE(menuAfterLogin(ProgramType::parse(type)), afterLogin);
        QCOMPARE(menuWithoutPassword(ProgramType::parse(type)), withoutPassword);
        QCOMPARE(loginFromMenu(Form::PrincipalKMO, ProgramType::parse(type)), loginFromKMO);
        // The full menu always goes back to the full login.
        QCOMPARE(loginFromMenu(Form::Principal, ProgramType::parse(type)), Form::Contrasena);
    }

    void testEnvironment()
    {
        TestEnvironment t(Backend::SQLite, u"KMO"_s);
        QVERIFY(t.environment.conn.isOpen());
        QCOMPARE(t.environment.platform.product.productName(), u"_KMO"_s);
        QCOMPARE(formName(Form::ContrasenaKMO), u"frmContraseñaKMO"_s);
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
