#include "db/Connection.h"
#include "db/DbError.h"
#include "SchemaFixture.h"
#include "TestDatabases.h"
#include "TestShop.h"
#include "upkeep/ActualizarEstructura.h"
#include "upkeep/Attributes.h"
#include "upkeep/UpgradeProcedureSet.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Row
{
    qint64 code = 0;
    QString form;
    QString formDesc;
    QString button;
    QString buttonDesc;
    int administer = 0;
};

// A new shop database with the base schema (Atributos empty), open.
struct Shop : TestShop
{
    using TestShop::TestShop;

    void add(qint64 code, const QString& form, const QString& formDesc, const QString& button,
             const QString& buttonDesc, bool administer)
    {
        connection->execute(
            u"insert into Atributos (codigo, Form, form_desc, boton, boton_desc, Administrar) "
            u"values (?, ?, ?, ?, ?, ?)"_s,
            {code, form, formDesc, button, buttonDesc, administer});
    }

    QList<Row> rows()
    {
        const QueryResult r = connection->query(
            u"Select codigo, Form, form_desc, boton, boton_desc, Administrar from Atributos order by codigo"_s);
        QList<Row> rows;
        for (qsizetype i = 0; i < r.rowCount(); ++i) {
            rows.append({r.value(i, u"codigo"_s).toLongLong(), r.value(i, u"Form"_s).toString(),
                         r.value(i, u"form_desc"_s).toString(), r.value(i, u"boton"_s).toString(),
                         r.value(i, u"boton_desc"_s).toString(), r.value(i, u"Administrar"_s).toInt()});
        }
        return rows;
    }

    int administer(qint64 code)
    {
        return connection->query(u"Select Administrar from Atributos where codigo = ?"_s, {code})
            .value(0, u"Administrar"_s)
            .toInt();
    }

    qint64 count(const QString& form, const QString& button)
    {
        return connection->countRows(u"Select * from Atributos where form = ? and boton = ?"_s,
                                     {form, button});
    }
};

QStringList buttons(const QList<Row>& rows)
{
    QStringList result;
    for (const Row& f : rows)
        result.append(f.button);
    return result;
}

QList<qint64> codes(const QList<Row>& rows)
{
    QList<qint64> result;
    for (const Row& f : rows)
        result.append(f.code);
    return result;
}

void addBackendAndTypeRows(const QStringList& types)
{
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        for (const QString& type : types)
            QTest::addRow("%s %s", qPrintable(TestBackends::name(backend)), qPrintable(type))
                << backend << type;
    }
}

} // namespace

class TestAttributes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tillInEmptyTable_data();
    void tillInEmptyTable();
    void tillNumbersOnlyNewRows_data() { TestBackends::addColumnAndRows(); }
    void tillNumbersOnlyNewRows();
    void tillOnlyPromotionsMissing_data() { TestBackends::addColumnAndRows(); }
    void tillOnlyPromotionsMissing();
    void existingRows_data() { TestBackends::addColumnAndRows(); }
    void existingRows();
    void stockMovementsKMO_data();
    void stockMovementsKMO();
    void employeeChange_data();
    void employeeChange();
    void hideKMO_data();
    void hideKMO();
    void renameKMO_data() { TestBackends::addColumnAndRows(); }
    void renameKMO();
    void deactivateType_data();
    void deactivateType();
    void restaurant_data() { TestBackends::addColumnAndRows(); }
    void restaurant();
    void kmoSeveralStarts_data() { TestBackends::addColumnAndRows(); }
    void secondStart_data();
    void secondStart();
    void kmoSeveralStarts();
    void missingTable_data() { TestBackends::addColumnAndRows(); }
    void missingTable();
};

void TestAttributes::tillInEmptyTable_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("type");
    addBackendAndTypeRows({u"TALLACOLOR"_s, u"PERFUMERIA"_s});
}

// An empty table: the cash rows are numbered from 1 in their order; the sales
// changes button has the name of the program type's cash form.
void TestAttributes::tillInEmptyTable()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, type);
    Shop shop(backend);

    TillAttributes(shop.c(), ProgramType::parse(type));

    const QList<Row> rows = shop.rows();
    const QString modifications = type == u"TALLACOLOR"_s ? u"Command10"_s : u"cmdDevoluciones"_s;
    QCOMPARE(buttons(rows),
             QStringList({u"Fecha1"_s, u"Command9"_s, u"Command3"_s, u"cmdObservaciones"_s, u"Command6"_s,
                          u"Command4"_s, modifications, u"Command8"_s, u"lblPromociones"_s}));
    QCOMPARE(codes(rows), QList<qint64>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (qsizetype i = 0; i < 8; ++i) {
        QCOMPARE(rows[i].form, u"frmCaja"_s);
        QCOMPARE(rows[i].formDesc, u"Caja KMO"_s);
        QCOMPARE(rows[i].administer, -1);
    }
    QCOMPARE(rows[6].buttonDesc, u"Modificaciones de Ventas del dia de hoy"_s);
    QCOMPARE(rows[8].form, u"frmPrincipal"_s);
    QCOMPARE(rows[8].formDesc, u"MIRALDA  -  Version: 18.0.0"_s);
    QCOMPARE(rows[8].buttonDesc, u"Promociones"_s);
    QCOMPARE(rows[8].administer, 0);

    // A second run finds every row and adds none.
    TillAttributes(shop.c(), ProgramType::parse(type));
    QCOMPARE(shop.rows().size(), 9);
}

// Rows already there take no number; a cash row under another form_desc is not
// the same row.
void TestAttributes::tillNumbersOnlyNewRows()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    shop.add(20, u"frmListados"_s, u"Listados"_s, u"cmd_Ventas4"_s, u"Ventas"_s, true);
    shop.add(3, u"frmCaja"_s, u"Caja KMO"_s, u"Command9"_s, u"Gastos"_s, false);
    shop.add(10, u"frmCaja"_s, u"Caja KMO"_s, u"Command6"_s, u"Observaciones"_s, false);
    shop.add(11, u"frmCaja"_s, u"Caja"_s, u"Command3"_s, u"Caja Inicial"_s, false);

    TillAttributes(shop.c(), ProgramType::Perfumeria);

    const QList<Row> rows = shop.rows();
    QCOMPARE(codes(rows), QList<qint64>({3, 10, 11, 20, 21, 22, 23, 24, 25, 26, 27}));
    QCOMPARE(buttons(rows.mid(4)),
             QStringList({u"Fecha1"_s, u"Command3"_s, u"cmdObservaciones"_s, u"Command4"_s,
                          u"cmdDevoluciones"_s, u"Command8"_s, u"lblPromociones"_s}));
    QCOMPARE(rows[5].formDesc, u"Caja KMO"_s);
    // The rows that were there keep their values.
    QCOMPARE(rows[0].buttonDesc, u"Gastos"_s);
    QCOMPARE(rows[0].administer, 0);
    QCOMPARE(rows[1].administer, 0);
    QCOMPARE(rows[2].formDesc, u"Caja"_s);
}

// B1 to B8 there, the promotions row missing: it takes the highest number plus one.
void TestAttributes::tillOnlyPromotionsMissing()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    const QStringList box = {u"Fecha1"_s,   u"Command9"_s, u"Command3"_s,        u"cmdObservaciones"_s,
                             u"Command6"_s, u"Command4"_s, u"cmdDevoluciones"_s, u"Command8"_s};
    for (qsizetype i = 0; i < box.size(); ++i)
        shop.add(i + 1, u"frmCaja"_s, u"Caja KMO"_s, box[i], u"x"_s, true);
    shop.add(15, u"frmListados"_s, u"Listados"_s, u"cmd_Ventas1"_s, u"x"_s, true);

    TillAttributes(shop.c(), ProgramType::Kmo);

    const QList<Row> rows = shop.rows();
    QCOMPARE(rows.size(), 10);
    QCOMPARE(rows.last().code, 16);
    QCOMPARE(rows.last().button, u"lblPromociones"_s);
}

// Insert rows leave an existing row alone, enable rows set Administrar on
// the row found; both probe without form_desc.
void TestAttributes::existingRows()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    shop.add(4, u"FrmPrincipalCaja"_s, u"Caja vieja"_s, u"cmd_cajetin"_s, u"Cajon"_s, false);
    shop.add(7, u"frmListados"_s, u"Otros listados"_s, u"cmdCajaDiariaResumido"_s, u"Resumen"_s, false);

    AsegurarAtributoA1(shop.c());
    AsegurarAtributoA5(shop.c());
    QCOMPARE(shop.rows().size(), 2);
    QCOMPARE(shop.administer(4), 0);
    QCOMPARE(shop.administer(7), -1);

    AsegurarAtributoA2(shop.c());
    QList<Row> rows = shop.rows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.last().code, 8);
    QCOMPARE(rows.last().form, u"frmPrincipalAgenda"_s);
    QCOMPARE(rows.last().formDesc, u"Agenda"_s);
    QCOMPARE(rows.last().buttonDesc, u"Recordar citas con SMS"_s);
    QCOMPARE(rows.last().administer, -1);

    // A row probed with form_desc under another form_desc counts as missing.
    AsegurarAtributo(shop.c(), u"frmListados"_s, u"Listados"_s, u"cmdCajaDiariaResumido"_s, u"Resumen"_s,
                     false, AttributeMode::Enable, true);
    rows = shop.rows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.last().code, 9);
    QCOMPARE(rows.last().administer, 0);
}

void TestAttributes::stockMovementsKMO_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("type");
    addBackendAndTypeRows({u"KMO"_s, u"PERFUMERIA"_s});
}

// The stock movements row of a KMO shop lives under the renamed stock form:
// it is enabled there instead of added again; other types do not look there.
void TestAttributes::stockMovementsKMO()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, type);
    Shop shop(backend);
    shop.add(5, u"frmPrincipalStockKMO"_s, u"Stock"_s, u"lblMov"_s, u"Movimientos"_s, false);

    AsegurarAtributoA3(shop.c(), ProgramType::parse(type));

    const bool kmo = type == u"KMO"_s;
    QCOMPARE(shop.administer(5), kmo ? -1 : 0);
    QCOMPARE(shop.count(u"frmPrincipalStock"_s, u"lblMov"_s), kmo ? 0 : 1);
}

void TestAttributes::employeeChange_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("form");
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const auto row = [backend](const QString& type, const QString& form) {
            QTest::addRow("%s %s", qPrintable(TestBackends::name(backend)), qPrintable(type))
                << backend << type << form;
        };
        row(u"ZAPATERIA"_s, u"frmCaja"_s);
        row(u"KMO"_s, u"frmCaja"_s);
        row(u"SPA"_s, u"FrmPrincipalCaja"_s);
        row(u"CLINICAS"_s, u"FrmPrincipalCaja"_s);
        row(u"RESTAURANTE"_s, QString());
    }
}

void TestAttributes::employeeChange()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, type);
    QFETCH(QString, form);
    Shop shop(backend);
    // The same button on the other form does not count.
    shop.add(1, form == u"frmCaja"_s ? u"FrmPrincipalCaja"_s : u"frmCaja"_s, u"Caja"_s,
             u"cmd_CambioEmpleado"_s, u"Cambiar Empleado"_s, false);

    ChangeEmployee(shop.c(), ProgramType::parse(type));
    ChangeEmployee(shop.c(), ProgramType::parse(type));

    const QList<Row> rows = shop.rows();
    if (form.isEmpty()) {
        QCOMPARE(rows.size(), 1);
        return;
    }
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].code, 2);
    QCOMPARE(rows[1].form, form);
    QCOMPARE(rows[1].formDesc, form == u"frmCaja"_s ? u"Caja KMO"_s : u"Caja"_s);
    QCOMPARE(rows[1].buttonDesc, u"Cambiar Empleado"_s);
    QCOMPARE(rows[1].administer, -1);
}

void TestAttributes::hideKMO_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("type");
    addBackendAndTypeRows({u"KMO"_s, u"PERFUMERIA"_s});
}

// Matching ignores letter case; other rows keep their flag.
void TestAttributes::hideKMO()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, type);
    Shop shop(backend);
    const QList<std::pair<QString, QString>> hiddenAttributes = {
        {u"frmPrincipalStock"_s, u"Consumo Interno"_s},
        {u"frmPrincipalStock"_s, u"Devoluciones de Consumo Interno a Almacen"_s},
        {u"frmPrincipalStock"_s, u"Baja de productos de Consumo Interno"_s},
        {u"frmprincipalstock"_s, u"Movimientos Consumo Interno"_s},
        {u"frmPrincipalStock"_s, u"Traspasos a Consumo Interno"_s},
        {u"frmPrincipalSMS"_s, u"Enviar"_s},
        {u"frmConfiguracion"_s, u"Comunicaciones"_s},
        {u"frmListados"_s, u"Devoluciones de Consumo Interno a Almacen"_s},
        {u"frmListados"_s, u"traspasos a consumo interno"_s},
        {u"frmListados"_s, u"Baja de Productos de Consumo Interno"_s},
    };
    for (qsizetype i = 0; i < hiddenAttributes.size(); ++i)
        shop.add(i + 1, hiddenAttributes[i].first, u"x"_s, u"b"_s + QString::number(i),
                 hiddenAttributes[i].second, true);
    shop.add(20, u"frmPrincipalStock"_s, u"Stock"_s, u"lblMov"_s, u"Movimientos"_s, true);
    shop.add(21, u"frmConfiguracion"_s, u"x"_s, u"cmdCom"_s, u"Comunicaciones extra"_s, true);
    shop.add(22, u"frmPrincipalSMSKMO"_s, u"x"_s, u"b"_s, u"Enviar"_s, true);

    OcultarAtributosKMO(shop.c(), ProgramType::parse(type));

    const int hidden = type == u"KMO"_s ? 0 : -1;
    for (qsizetype i = 0; i < hiddenAttributes.size(); ++i)
        QCOMPARE(shop.administer(i + 1), hidden);
    QCOMPARE(shop.administer(20), -1);
    QCOMPARE(shop.administer(21), -1);
    QCOMPARE(shop.administer(22), -1);
}

// Each of the three forms is renamed by exact name, without regard to case.
void TestAttributes::renameKMO()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    shop.add(1, u"frmPrincipal"_s, u"x"_s, u"a"_s, u"x"_s, true);
    shop.add(2, u"FRMPRINCIPALSTOCK"_s, u"x"_s, u"b"_s, u"x"_s, true);
    shop.add(3, u"frmPrincipalStockKMO"_s, u"x"_s, u"c"_s, u"x"_s, true);
    shop.add(4, u"frmPrincipalAgenda"_s, u"x"_s, u"d"_s, u"x"_s, true);

    shop.c().resetStatistics();
    RenombrarFormulariosKMO(shop.c());
    // Nothing to rename under frmPrincipalMantenimiento: its update is not sent.
    QCOMPARE(shop.c().statistics().writes, 2u);

    const QList<Row> rows = shop.rows();
    QCOMPARE(rows[0].form, u"frmPrincipalKMO"_s);
    QCOMPARE(rows[1].form, u"frmPrincipalStockKMO"_s);
    QCOMPARE(rows[2].form, u"frmPrincipalStockKMO"_s);
    QCOMPARE(rows[3].form, u"frmPrincipalAgenda"_s);
}

void TestAttributes::deactivateType_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("type");
    addBackendAndTypeRows({u"SUPERMERCADO"_s, u"PANADERIA"_s, u"RESTAURANTE"_s});
}

// One row for each statement: the first five rows for every type of the
// first group, the last two for SUPERMERCADO only.
void TestAttributes::deactivateType()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, type);
    Shop shop(backend);
    Connection& c = shop.c();
    shop.add(1, u"frmFamilias"_s, u"x"_s, u"cmdNuevo"_s, u"x"_s, true);
    shop.add(2, u"frmListados"_s, u"x"_s, u"cmd_Generales4"_s, u"x"_s, true);
    shop.add(3, u"frmPrincipalAgenda"_s, u"x"_s, u"Command1"_s, u"x"_s, true);
    shop.add(4, u"frmPrincipalSMS"_s, u"x"_s, u"lblCaja"_s, u"x"_s, true);
    shop.add(5, u"frmPrincipalMantenimiento"_s, u"x"_s, u"lbl_familias"_s, u"x"_s, true);
    shop.add(6, u"frmPrincipalSMS"_s, u"x"_s, u"cmdEnviar"_s, u"x"_s, true);
    shop.add(7, u"frmPrincipalStock"_s, u"x"_s, u"lblConsumo"_s, u"x"_s, true);
    shop.add(8, u"frmListados"_s, u"x"_s, u"cmd_Ventas2"_s, u"x"_s, true);
    shop.add(9, u"frmPrincipalStock"_s, u"x"_s, u"lblMov"_s, u"x"_s, true);

    c.resetStatistics();
    DesactivarAtributosTipo(c, ProgramType::parse(type));

    const bool group = type != u"RESTAURANTE"_s;
    const bool supermercado = type == u"SUPERMERCADO"_s;
    QCOMPARE(c.statistics().writes, supermercado ? 7u : group ? 5u : 0u);
    for (qint64 code = 1; code <= 5; ++code)
        QCOMPARE(shop.administer(code), group ? 0 : -1);
    QCOMPARE(shop.administer(6), supermercado ? 0 : -1);
    QCOMPARE(shop.administer(7), supermercado ? 0 : -1);
    QCOMPARE(shop.administer(8), -1);
    QCOMPARE(shop.administer(9), -1);
}

// A type outside every set: the every-type rows only; the KMO procedures leave
// the rows alone.
void TestAttributes::restaurant()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    shop.add(1, u"frmPrincipal"_s, u"x"_s, u"lblPromociones"_s, u"x"_s, true);
    shop.add(2, u"frmPrincipalSMS"_s, u"x"_s, u"cmdEnviar"_s, u"x"_s, true);

    UpgradeProcedureSet procedures(shop.c(), ProgramType::Restaurante);
    ActualizarEstructura(shop.c(), ProgramType::Restaurante, procedures);

    const QList<Row> rows = shop.rows();
    QCOMPARE(buttons(rows),
             QStringList({u"lblPromociones"_s, u"cmdEnviar"_s, u"cmd_cajetin"_s, u"Command1"_s, u"lblMov"_s,
                          u"cmd_Estadisticas8"_s, u"cmdCajaDiariaResumido"_s}));
    QCOMPARE(codes(rows), QList<qint64>({1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(rows[0].form, u"frmPrincipal"_s);
    QCOMPARE(rows[1].administer, -1);
}

// Every start of a KMO shop renames the main and stock forms after their rows
// were ensured; the promotions and stock movements rows are found under the
// new names and stay one row each.
void TestAttributes::kmoSeveralStarts()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    UpgradeProcedureSet procedures(shop.c(), ProgramType::Kmo);

    ActualizarEstructura(shop.c(), ProgramType::Kmo, procedures);
    const QList<Row> first = shop.rows();
    ActualizarEstructura(shop.c(), ProgramType::Kmo, procedures);
    ActualizarEstructura(shop.c(), ProgramType::Kmo, procedures);

    QCOMPARE(shop.count(u"frmPrincipalKMO"_s, u"lblPromociones"_s), 1);
    QCOMPARE(shop.count(u"frmPrincipal"_s, u"lblPromociones"_s), 0);
    const QList<Row> third = shop.rows();
    QCOMPARE(codes(third), codes(first));
    // A1-A5, B1-B9 and the change-employee row; the stock row renamed.
    QCOMPARE(third.size(), 15);
    QCOMPARE(shop.count(u"frmPrincipalStockKMO"_s, u"lblMov"_s), 1);
    QCOMPARE(shop.count(u"frmPrincipalStock"_s, u"lblMov"_s), 0);
    QCOMPARE(shop.count(u"frmCaja"_s, u"cmd_CambioEmpleado"_s), 1);
}

void TestAttributes::secondStart_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("type");
    addBackendAndTypeRows({u"PELUQUERIA"_s, u"ESTETICA"_s, u"SPA"_s, u"CLINICAS"_s, u"KMO"_s, u"PERFUMERIA"_s,
                           u"TALLACOLOR"_s, u"ZAPATERIA"_s, u"SUPERMERCADO"_s, u"PANADERIA"_s,
                           u"KMOTALLACOLOR"_s, u"KMOPELUQUERIA"_s, u"RESTAURANTE"_s});
}

// With the real procedures, a start on an up-to-date database writes only the
// attribute rows rewritten at every start: A2 to A5 re-enabled, one row each,
// and for KMO the ten hiding updates (which find no rows in a new shop).
void TestAttributes::secondStart()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, type);
    Shop shop(backend);
    UpgradeProcedureSet procedures(shop.c(), ProgramType::parse(type));
    ActualizarEstructura(shop.c(), ProgramType::parse(type), procedures);
    const QList<Row> before = shop.rows();

    shop.c().resetStatistics();
    ActualizarEstructura(shop.c(), ProgramType::parse(type), procedures);
    QCOMPARE(shop.c().statistics().writes, type == u"KMO" ? 14u : 4u);
    QCOMPARE(shop.c().statistics().rowsWritten, 4);
    QCOMPARE(codes(shop.rows()), codes(before));
}

// The procedures do not guard against a missing table: the error ends the upgrade.
void TestAttributes::missingTable()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend, false);
    QVERIFY_THROWS_EXCEPTION(DbError, AsegurarAtributoA1(shop.c()));
    QVERIFY_THROWS_EXCEPTION(DbError, TillAttributes(shop.c(), ProgramType::Kmo));
    QVERIFY_THROWS_EXCEPTION(DbError, DesactivarAtributosTipo(shop.c(), ProgramType::Supermercado));
    UpgradeProcedureSet procedures(shop.c(), ProgramType::Perfumeria);
    QVERIFY_THROWS_EXCEPTION(DbError, ActualizarEstructura(shop.c(), ProgramType::Perfumeria, procedures));
}

QTEST_GUILESS_MAIN(TestAttributes)
#include "tst_attributes.moc"
