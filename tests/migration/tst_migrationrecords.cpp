#include "common/Error.h"
#include "migration/MigrationRecords.h"
#include "migration/PreviousSource.h"

#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Counts from a table of queries; a query not in it fails as a missing table does.
RowCounter counterOf(const QHash<QString, qint64>& rows, QStringList* queries = nullptr)
{
    return [rows, queries](const QString& sqlText) -> qint64 {
        if (queries)
            queries->append(sqlText);
        if (!rows.contains(sqlText))
            throw Error(u"no existe la tabla"_s);
        return rows.value(sqlText);
    };
}

const QHash<QString, qint64> kBratlonCounts {
    {u"Select * from Productos"_s, 120}, {u"Select * from Servicios"_s, 45},
    {u"Select * from Clientes"_s, 900},  {u"Select * from FormaPago"_s, 4},
    {u"Select * from Seccion"_s, 7},     {u"Select * from Familias"_s, 12},
    {u"Select * from Empleados"_s, 5},   {u"Select * from caja"_s, 37000},
};

} // namespace

class TestMigrationRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bratlonLines_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("packs");
        QTest::newRow("PELUQUERIA: no service packs") << u"PELUQUERIA"_s << QString();
        QTest::newRow("ESTETICA") << u"ESTETICA"_s << u"Pack de Servicios: 12 registros."_s;
        QTest::newRow("SPA") << u"SPA"_s << u"Pack de Servicios: 12 registros."_s;
    }
    void bratlonLines()
    {
        QFETCH(QString, type);
        QFETCH(QString, packs);
        QStringList queries;
        const MigrationRecords r
            = countBratlonRecords(counterOf(kBratlonCounts, &queries), ProgramType::parse(type));
        QCOMPARE(r.lblInfo[0], u"Productos: 120 registros."_s);
        QCOMPARE(r.lblInfo[1], u"Servicios: 45 registros."_s);
        QCOMPARE(r.lblInfo[2], u"Clientes: 900 registros."_s);
        QCOMPARE(r.lblInfo[3], u"Formas de Pago: 4 registros."_s);
        QCOMPARE(r.lblInfo[4], u"Secciones: 7 registros."_s);
        QCOMPARE(r.lblInfo[5], packs);
        QCOMPARE(r.lblInfo[6], u"Empleados: 5 registros."_s);
        QCOMPARE(r.lblInfo[7], u"Ventas: 37000 registros."_s);
        QCOMPARE(r.sales, qint64(37000));
        // Familias is not even read for the other types.
        QCOMPARE(queries.contains(u"Select * from Familias"_s), !packs.isEmpty());
    }

    // A failing count leaves its own line empty and does not stop the others.
    void failedCountLeavesItsLineEmpty()
    {
        QHash<QString, qint64> rows = kBratlonCounts;
        rows.remove(u"Select * from Clientes"_s);
        rows.remove(u"Select * from caja"_s);
        const MigrationRecords r = countBratlonRecords(counterOf(rows), ProgramType::Peluqueria);
        QCOMPARE(r.lblInfo[1], u"Servicios: 45 registros."_s);
        QVERIFY(r.lblInfo[2].isEmpty());
        QCOMPARE(r.lblInfo[3], u"Formas de Pago: 4 registros."_s);
        QVERIFY(r.lblInfo[7].isEmpty());
        QCOMPARE(r.sales, qint64(0));
    }

    void clinicsCountOnlyCustomers()
    {
        const MigrationRecords r = countClinicasRecords(counterOf(kBratlonCounts));
        QCOMPARE(r.lblInfo[0], u"Clientes: 900 registros."_s);
        for (std::size_t i = 1; i < r.lblInfo.size(); ++i)
            QVERIFY(r.lblInfo[i].isEmpty());
        QCOMPARE(r.sales, qint64(0));
        QCOMPARE(estimatedTimeText(r.sales), u"Tiempo estimado de Migracion: 1 Horas"_s);
    }

    void estimate_data()
    {
        QTest::addColumn<qint64>("sales");
        QTest::addColumn<QString>("text");
        QTest::newRow("37 000 sales") << qint64(37000) << u"Tiempo estimado de Migracion: 4 Horas"_s;
        QTest::newRow("4 000 sales: the minimum")
            << qint64(4000) << u"Tiempo estimado de Migracion: 1 Horas"_s;
        QTest::newRow("none") << qint64(0) << u"Tiempo estimado de Migracion: 1 Horas"_s;
        QTest::newRow("just under a half") << qint64(24999) << u"Tiempo estimado de Migracion: 2 Horas"_s;
        QTest::newRow("a half goes up") << qint64(25000) << u"Tiempo estimado de Migracion: 3 Horas"_s;
    }
    void estimate()
    {
        QFETCH(qint64, sales);
        QFETCH(QString, text);
        QCOMPARE(estimatedTimeText(sales), text);
    }

    void detectedProgramText()
    {
        QCOMPARE(earlierProgramText(ProgramType::Peluqueria),
                 u"El programa ha detectado otra aplicacion de PELUQUERIA de Quorvex, si usted lo desea "
                 u"puede pasar "
                 "los datos de esa aplicacion a este nuevo programa."_s);
    }

    void connectionString_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("chain");
        QTest::newRow("plain") << u"BavDun&"_s << u"dsn=Bratlon;pwd=BavDun&;"_s;
        // A password cannot end the item or add another one.
        QTest::newRow("semicolon") << u"a;uid=x"_s << u"dsn=Bratlon;pwd={a;uid=x};"_s;
        QTest::newRow("brace") << u"a}b"_s << u"dsn=Bratlon;pwd={a}}b};"_s;
    }
    void connectionString()
    {
        QFETCH(QString, key);
        QFETCH(QString, chain);
        QCOMPARE(PreviousSource::connectionString(u"Bratlon"_s, key), chain);
    }
};

QTEST_GUILESS_MAIN(TestMigrationRecords)
#include "tst_migrationrecords.moc"
