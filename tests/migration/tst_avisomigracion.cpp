#include "migration/ui/AvisoMigracion.h"
#include "TestEnvironment.h"
#include "TestSources.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The migration notice frame over a test shop and a network edition source.
class TestAvisoMigracion : public QObject
{
    Q_OBJECT

private:
    TestSources m_sources;

    static QString texto(const AvisoMigracion& aviso, const QString& nombre)
    {
        const auto* label = aviso.findChild<QLabel*>(nombre);
        return label ? label->text() : u"<falta %1>"_s.arg(nombre);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_sources.prepare())
            QSKIP("Qt's ODBC driver is not installed");
    }

    void showsWhatWasFound_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("ventas");
        QTest::addColumn<QString>("packs");
        QTest::addColumn<QString>("estimacion");
        QTest::newRow("PELUQUERIA, 37 000 sales")
            << u"PELUQUERIA"_s << 37000 << QString() << u"Tiempo estimado de Migracion: 4 Horas"_s;
        QTest::newRow("ESTETICA, 4 000 sales")
            << u"ESTETICA"_s << 4000 << u"Pack de Servicios: 6 registros."_s
            << u"Tiempo estimado de Migracion: 1 Horas"_s;
    }
    void showsWhatWasFound()
    {
        QFETCH(QString, tipo);
        QFETCH(int, ventas);
        QFETCH(QString, packs);
        QFETCH(QString, estimacion);
        m_sources.createBratlon({tipo}, ventas);
        TestEnvironment t(Backend::SQLite, tipo);
        t.estado.hayMigracion = true;
        AvisoMigracion aviso(t.environment);
        QCOMPARE(aviso.objectName(), u"frMigracion"_s);
        QVERIFY(aviso.MostrarMigracion());

        QCOMPARE(texto(aviso, u"lblmigracion_0"_s), u"Migracion de informacion entre aplicaciones Quorvex"_s);
        QCOMPARE(texto(aviso, u"lblMig1"_s),
                 u"El programa ha detectado otra aplicacion de "_s + tipo
                     + u" de Quorvex, si usted lo desea puede pasar los datos de esa aplicacion a este nuevo "
                       "programa."_s);
        QCOMPARE(texto(aviso, u"lblInfo1"_s), u"Productos: 1 registros."_s);
        QCOMPARE(texto(aviso, u"lblInfo6"_s), packs);
        QCOMPARE(texto(aviso, u"lblInfo8"_s), u"Ventas: %1 registros."_s.arg(ventas));
        QCOMPARE(aviso.sales(), qint64(ventas));
        QCOMPARE(texto(aviso, u"Label42"_s), estimacion);
        QCOMPARE(texto(aviso, u"Label52"_s), u"Etc... "_s);
    }

    void withoutMigrationStaysHidden()
    {
        TestEnvironment t(Backend::SQLite);
        QWidget menu;
        AvisoMigracion aviso(t.environment, &menu);
        menu.show();
        QVERIFY(!aviso.MostrarMigracion());
        QVERIFY(aviso.isHidden());
        // Nothing was counted: the design texts are still there.
        QCOMPARE(texto(aviso, u"lblInfo1"_s), u"Productos: XXXXXX registros."_s);
    }

    void buttonsAndReset_data() { TestBackends::addColumnAndRows(); }
    void buttonsAndReset()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestEnvironment t(backend);
        t.c().execute(
            u"insert into migraciontablas (tabla, estado) values ('Productos', 1), ('Clientes', 1)"_s);
        AvisoMigracion aviso(t.environment);
        aviso.show();
        QSignalSpy migrar(&aviso, &AvisoMigracion::migrateInformation);
        QSignalSpy recordar(&aviso, &AvisoMigracion::remindLater);

        aviso.findChild<QPushButton*>(u"Command12"_s)->click();
        QCOMPARE(recordar.count(), 1);
        QCOMPARE(migrar.count(), 0);
        aviso.findChild<QPushButton*>(u"Command13"_s)->click();
        QCOMPARE(migrar.count(), 1);

        QTest::mouseClick(aviso.findChild<QLabel*>(u"lblDeshacer"_s), Qt::LeftButton);
        QCOMPARE(t.c().countRows(u"Select * from migraciontablas where estado = 0"_s), qint64(2));
    }
};

QTEST_MAIN(TestAvisoMigracion)
#include "tst_avisomigracion.moc"
