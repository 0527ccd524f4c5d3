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

    static QString text(const AvisoMigracion& notice, const QString& name)
    {
        const auto* label = notice.findChild<QLabel*>(name);
        return label ? label->text() : u"<falta %1>"_s.arg(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_sources.prepare())
            QSKIP("Qt's ODBC driver is not installed");
    }

    void showsWhatWasFound_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("sales");
        QTest::addColumn<QString>("packs");
        QTest::addColumn<QString>("estimate");
        QTest::newRow("PELUQUERIA, 37 000 sales")
            << u"PELUQUERIA"_s << 37000 << QString() << u"Tiempo estimado de Migracion: 4 Horas"_s;
        QTest::newRow("ESTETICA, 4 000 sales")
            << u"ESTETICA"_s << 4000 << u"Pack de Servicios: 6 registros."_s
            << u"Tiempo estimado de Migracion: 1 Horas"_s;
    }
    void showsWhatWasFound()
    {
        QFETCH(QString, type);
        QFETCH(int, sales);
        QFETCH(QString, packs);
        QFETCH(QString, estimate);
        m_sources.createBratlon({type}, sales);
        TestEnvironment t(Backend::SQLite, type);
        t.state.hayMigracion = true;
        AvisoMigracion notice(t.environment);
        QCOMPARE(notice.objectName(), u"frMigracion"_s);
        QVERIFY(notice.MostrarMigracion());

        QCOMPARE(text(notice, u"lblmigracion_0"_s), u"Migracion de informacion entre aplicaciones Quorvex"_s);
        QCOMPARE(text(notice, u"lblMig1"_s),
                 u"El programa ha detectado otra aplicacion de "_s + type
                     + u" de Quorvex, si usted lo desea puede pasar los datos de esa aplicacion a este nuevo "
                       "programa."_s);
        QCOMPARE(text(notice, u"lblInfo1"_s), u"Productos: 1 registros."_s);
        QCOMPARE(text(notice, u"lblInfo6"_s), packs);
        QCOMPARE(text(notice, u"lblInfo8"_s), u"Ventas: %1 registros."_s.arg(sales));
        QCOMPARE(notice.sales(), qint64(sales));
        QCOMPARE(text(notice, u"Label42"_s), estimate);
        QCOMPARE(text(notice, u"Label52"_s), u"Etc... "_s);
    }

    void withoutMigrationStaysHidden()
    {
        TestEnvironment t(Backend::SQLite);
        QWidget menu;
        AvisoMigracion notice(t.environment, &menu);
        menu.show();
        QVERIFY(!notice.MostrarMigracion());
        QVERIFY(notice.isHidden());
        // Nothing was counted: the design texts are still there.
        QCOMPARE(text(notice, u"lblInfo1"_s), u"Productos: XXXXXX registros."_s);
    }

    void buttonsAndReset_data() { TestBackends::addColumnAndRows(); }
    void buttonsAndReset()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestEnvironment t(backend);
        t.c().execute(
            u"insert into migraciontablas (tabla, estado) values ('Productos', 1), ('Clientes', 1)"_s);
        AvisoMigracion notice(t.environment);
        notice.show();
        QSignalSpy migrate(&notice, &AvisoMigracion::migrateInformation);
        QSignalSpy remember(&notice, &AvisoMigracion::remindLater);

        notice.findChild<QPushButton*>(u"Command12"_s)->click();
        QCOMPARE(remember.count(), 1);
        QCOMPARE(migrate.count(), 0);
        notice.findChild<QPushButton*>(u"Command13"_s)->click();
        QCOMPARE(migrate.count(), 1);

        QTest::mouseClick(notice.findChild<QLabel*>(u"lblDeshacer"_s), Qt::LeftButton);
        QCOMPARE(t.c().countRows(u"Select * from migraciontablas where estado = 0"_s), qint64(2));
    }
};

QTEST_MAIN(TestAvisoMigracion)
#include "tst_avisomigracion.moc"
