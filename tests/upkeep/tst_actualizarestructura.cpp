#include "db/Connection.h"
#include "db/DbError.h"
#include "db/WorkstationLock.h"
#include "SchemaFixture.h"
#include "TestDatabases.h"
#include "TestShop.h"
#include "upkeep/ActualizarEstructura.h"
#include "upkeep/UpgradeCatalogue.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

QString procedureName(UpgradeProcedure procedure)
{
    switch (procedure) {
    case UpgradeProcedure::AsegurarAtributoA1:
        return u"A1"_s;
    case UpgradeProcedure::AsegurarAtributoA2:
        return u"A2"_s;
    case UpgradeProcedure::AsegurarAtributoA3:
        return u"A3"_s;
    case UpgradeProcedure::AsegurarAtributoA4:
        return u"A4"_s;
    case UpgradeProcedure::TillAttributes:
        return u"AtributosCaja"_s;
    case UpgradeProcedure::AsegurarAtributoA5:
        return u"A5"_s;
    case UpgradeProcedure::OcultarAtributosKMO:
        return u"OcultarAtributosKMO"_s;
    case UpgradeProcedure::CargarAgendaTerminales:
        return u"CargarAgendaTerminales"_s;
    case UpgradeProcedure::ChangeEmployee:
        return u"AtributoCambioEmpleado"_s;
    case UpgradeProcedure::RenombrarFormulariosKMO:
        return u"RenombrarFormulariosKMO"_s;
    }
    return {};
}

// Records the procedures in the order called; writes nothing. Throws a
// database error for the procedure named in failOn.
class RecordingProcedures : public UpgradeProcedures
{
public:
    void run(UpgradeProcedure procedure) override
    {
        calls.append(procedureName(procedure));
        if (failOn == procedure)
            throw DbError(u"Error de prueba en "_s + procedureName(procedure));
    }

    QStringList calls;
    std::optional<UpgradeProcedure> failOn;
};

// A new shop database with the base schema, open.
struct Shop : TestShop
{
    using TestShop::TestShop;
    bool opens(const QString& table) { return connection->opens(u"Select * from "_s + table); }
    bool hasColumn(const QString& table, const QString& column)
    {
        return connection->columnInfo(table, column).has_value();
    }
};

QList<int> stepNumbers(const std::vector<UpgradeStepError>& errors)
{
    QList<int> numbers;
    for (const UpgradeStepError& e : errors)
        numbers.append(e.step);
    return numbers;
}

const QStringList retailTypes
    = {u"KMO"_s, u"PERFUMERIA"_s, u"TALLACOLOR"_s, u"SUPERMERCADO"_s, u"PANADERIA"_s};
const QStringList shopWithoutSizes = {u"KMO"_s, u"PERFUMERIA"_s, u"SUPERMERCADO"_s, u"PANADERIA"_s};
const QStringList salones = {u"ESTETICA"_s, u"PELUQUERIA"_s, u"CLINICAS"_s};
const QStringList voucherPayment
    = {u"TALLACOLOR"_s, u"ZAPATERIA"_s, u"SUPERMERCADO"_s, u"PERFUMERIA"_s, u"KMO"_s};
const QStringList sizesAndShoes = {u"TALLACOLOR"_s, u"ZAPATERIA"_s};

// The procedures that a start calls, in order, for a program type.
QStringList expectedProcedures(const QString& type, bool agendaCreated)
{
    QStringList calls = {u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s};
    if (retailTypes.contains(type))
        calls << u"AtributosCaja"_s;
    calls << u"A5"_s << u"OcultarAtributosKMO"_s;
    if (agendaCreated)
        calls << u"CargarAgendaTerminales"_s;
    calls << u"AtributoCambioEmpleado"_s;
    if (type == u"KMO"_s)
        calls << u"RenombrarFormulariosKMO"_s;
    return calls;
}

} // namespace

class TestActualizarEstructura : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programTypes_data();
    void programTypes();
    void followUpUpdateOnlyOnce_data() { TestBackends::addColumnAndRows(); }
    void followUpUpdateOnlyOnce();
    void existingRowsAndTablesKept_data() { TestBackends::addColumnAndRows(); }
    void existingRowsAndTablesKept();
    void failedMainActionSkipsFollowUps_data() { TestBackends::addColumnAndRows(); }
    void failedMainActionSkipsFollowUps();
    void stockBecomesDouble_data() { TestBackends::addColumnAndRows(); }
    void stockBecomesDouble();
    void emailWidth_data();
    void emailWidth();
    void comprobacionQuintrel_data();
    void comprobacionQuintrel();
    void failingStepIsAbsorbed_data() { TestBackends::addColumnAndRows(); }
    void failingStepIsAbsorbed();
    void procedureErrorEndsUpgrade_data() { TestBackends::addColumnAndRows(); }
    void procedureErrorEndsUpgrade();
    void beforeSchemaChangeOnlyWhenStepsAct_data() { TestBackends::addColumnAndRows(); }
    void beforeSchemaChangeOnlyWhenStepsAct();
    void machineFaultEndsUpgrade_data() { TestBackends::addColumnAndRows(); }
    void machineFaultEndsUpgrade();
    void beforeSchemaChangeCanStopUpgrade();
};

void TestActualizarEstructura::programTypes_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("type");
    const QStringList types
        = {u"PELUQUERIA"_s,    u"ESTETICA"_s,      u"SPA"_s,        u"CLINICAS"_s,     u"KMO"_s,
           u"PERFUMERIA"_s,    u"TALLACOLOR"_s,    u"ZAPATERIA"_s,  u"SUPERMERCADO"_s, u"PANADERIA"_s,
           u"KMOTALLACOLOR"_s, u"KMOPELUQUERIA"_s, u"RESTAURANTE"_s};
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        for (const QString& type : types)
            QTest::addRow("%s %s", qPrintable(TestBackends::name(backend)), qPrintable(type))
                << backend << type;
    }
}

// A new shop gets what its program type calls for; a second start writes
// nothing and costs one probe per step.
void TestActualizarEstructura::programTypes()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, type);
    Shop shop(backend);
    Connection& c = shop.c();

    RecordingProcedures first;
    const auto errors = ActualizarEstructura(c, ProgramType::parse(type), first);
    QCOMPARE(stepNumbers(errors), QList<int> {});
    QCOMPARE(first.calls, expectedProcedures(type, true));

    QVERIFY(shop.hasColumn(u"Opciones"_s, u"QuitarPUnitarioTicket"_s));
    QVERIFY(shop.opens(u"detsegfotografico"_s));
    QVERIFY(shop.opens(u"Agenda_Terminal_Empleados"_s));
    QVERIFY(shop.hasColumn(u"Cabecera_Factura_Anulaciones"_s, u"NumFactOrigen"_s));
    QVERIFY(shop.hasColumn(u"Cabecera_Factura"_s, u"PagoDinDeposito"_s));
    QCOMPARE(c.columnInfo(u"clientes"_s, u"email"_s)->textSize, 100);
    QCOMPARE(c.countRows(u"Select * from banderas"_s), 3);
    QCOMPARE(c.countRows(u"Select * from descripcionincidencias where codigo between 35 and 40"_s), 6);
    QVERIFY(!shop.opens(u"EnvCF1"_s));

    QCOMPARE(shop.hasColumn(u"VALES_DESCUENTO"_s, u"Num_Factura_Aplicado"_s), retailTypes.contains(type));
    QCOMPARE(shop.opens(u"VentasAbonos"_s), type == u"TALLACOLOR"_s);
    const bool withoutSizes = shopWithoutSizes.contains(type);
    QCOMPARE(c.columnInfo(u"PRODUCTOS"_s, u"STOCK"_s)->isLongInteger, !withoutSizes);
    QCOMPARE(c.columnInfo(u"PRODUCTOS"_s, u"Salida"_s)->isLongInteger, !withoutSizes);
    QCOMPARE(shop.hasColumn(u"Detalle_abono"_s, u"Orden"_s), withoutSizes);
    QCOMPARE(c.countRows(u"Select * from descripcionincidencias where codigo = 45"_s),
             sizesAndShoes.contains(type) ? 1 : 0);
    const bool salon = salones.contains(type);
    QCOMPARE(shop.opens(u"Cabecera_Factura_1"_s), salon);
    QCOMPARE(shop.opens(u"VENTAS_COMPARTIDAS_1"_s), salon);
    QCOMPARE(shop.hasColumn(u"Cabecera_Factura_1"_s, u"PagoDinDeposito"_s), salon);
    QCOMPARE(shop.hasColumn(u"Cabecera_Pago"_s, u"FacturaPeruChile"_s), salon);
    QCOMPARE(shop.hasColumn(u"Cabecera_Factura_Anulaciones"_s, u"NumFactOrigenPeruChile"_s), salon);
    QCOMPARE(shop.hasColumn(u"Cabecera_Factura"_s, u"PagoValeDescuento"_s), voucherPayment.contains(type));
    QCOMPARE(c.countRows(u"Select * from formapago where codigo = -1"_s),
             voucherPayment.contains(type) ? 1 : 0);

    // One probe per schema step whose condition holds, one count per
    // ComprobacionQuintrelActiva evaluation, and no write.
    std::uint64_t probes = 0;
    for (const UpgradeStep& step : upgradeCatalogue()) {
        const bool holds
            = step.condition == StepCondition::Always || selectsProgramType(step, ProgramType::parse(type));
        if (step.condition == StepCondition::QuintrelCheck)
            ++probes;
        else if (holds && step.kind != StepKind::Procedure)
            ++probes;
    }
    c.resetStatistics();
    RecordingProcedures second;
    QCOMPARE(stepNumbers(ActualizarEstructura(c, ProgramType::parse(type), second)), QList<int> {});
    QCOMPARE(c.statistics().writes, 0u);
    QCOMPARE(c.statistics().statements, probes);
    QCOMPARE(second.calls, expectedProcedures(type, false));
}

// A column added with a follow-up update is set to 0 on the rows there were;
// a later start leaves values alone. Columns added with a default take it.
void TestActualizarEstructura::followUpUpdateOnlyOnce()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    Connection& c = shop.c();
    c.execute(u"insert into PRODUCTOS (codigo, nombre) values (?, ?)"_s, {1, u"Tinte"_s});
    c.execute(u"insert into PRODUCTOS (codigo, nombre) values (?, ?)"_s, {2, u"Champú"_s});
    RecordingProcedures procedures;
    ActualizarEstructura(c, ProgramType::Peluqueria, procedures);
    QCOMPARE(c.countRows(u"Select * from Productos where ModoVenta = 0"_s), 2);

    c.execute(u"update Productos set ModoVenta = 5 where codigo = 1"_s);
    c.execute(u"insert into Cabecera_Factura_Anulaciones (Num_Factura) values (?)"_s, {9});
    c.execute(u"insert into VentasDevolucion (Num_Factura) values (?)"_s, {9});
    ActualizarEstructura(c, ProgramType::Peluqueria, procedures);
    const QueryResult products = c.query(u"Select codigo, ModoVenta from Productos order by codigo"_s);
    QCOMPARE(products.value(0, u"ModoVenta"_s).toInt(), 5);
    QCOMPARE(products.value(1, u"ModoVenta"_s).toInt(), 0);
    const QueryResult cancellation
        = c.query(u"Select NumFactOrigen, NumFactOrigenPeruChile from Cabecera_Factura_Anulaciones"_s);
    QCOMPARE(cancellation.value(0, u"NumFactOrigen"_s).toInt(), -1);
    QCOMPARE(cancellation.value(0, u"NumFactOrigenPeruChile"_s).toInt(), -1);
    const QueryResult refund = c.query(u"Select FacturaPeruChile from VentasDevolucion"_s);
    QCOMPARE(refund.value(0, u"FacturaPeruChile"_s), QVariant(0));
}

// Reference rows already there are neither changed nor doubled, and an agenda
// table that exists is not filled again.
void TestActualizarEstructura::existingRowsAndTablesKept()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    Connection& c = shop.c();
    c.execute(u"insert into descripcionincidencias values (?, ?)"_s, {39, u"Texto propio"_s});
    c.execute(u"insert into banderas values (?, ?, ?)"_s, {u"pt.png"_s, u"Portugal"_s, 351});
    c.execute(upgradeCatalogue()[43].statements[0].toString());
    RecordingProcedures procedures;
    ActualizarEstructura(c, ProgramType::Peluqueria, procedures);
    QVERIFY(!procedures.calls.contains(u"CargarAgendaTerminales"_s));
    const QueryResult incident
        = c.query(u"Select Descripcion from descripcionincidencias where codigo = 39"_s);
    QCOMPARE(incident.rowCount(), 1);
    QCOMPARE(incident.value(0, u"Descripcion"_s).toString(), u"Texto propio"_s);
    const QueryResult portugal = c.query(u"Select imagen from banderas where nombre = ?"_s, {u"Portugal"_s});
    QCOMPARE(portugal.rowCount(), 1);
    QCOMPARE(portugal.value(0, u"imagen"_s).toString(), u"pt.png"_s);
    QCOMPARE(c.countRows(u"Select * from banderas"_s), 3);
}

// When a probe fails for a passing reason while the table is there, the
// copy's main action fails and its delete does not run: the rows stay. A
// follow-up that fails is absorbed and the next one still runs.
void TestActualizarEstructura::failedMainActionSkipsFollowUps()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    Connection& c = shop.c();
    RecordingProcedures procedures;
    ActualizarEstructura(c, ProgramType::Peluqueria, procedures);
    c.execute(u"insert into Cabecera_Factura_1 (Num_Factura) values (?)"_s, {1});

    UpgradeStep copy = upgradeCatalogue()[53];
    QCOMPARE(copy.number, 54);
    copy.probe = u"Select ColumnaInexistente from Cabecera_Factura_1";
    const auto errors = runUpgradeSteps(c, ProgramType::Peluqueria, procedures, {&copy, 1});
    QCOMPARE(stepNumbers(errors), QList<int> {54});
    QCOMPARE(c.countRows(u"Select * from Cabecera_Factura_1"_s), 1);

    c.execute(u"drop table Agenda_Terminal_Empleados"_s);
    UpgradeStep agenda = upgradeCatalogue()[43];
    QCOMPARE(agenda.number, 44);
    agenda.statements[1] = u"update TablaInexistente set x = 0";
    procedures.calls.clear();
    QCOMPARE(stepNumbers(runUpgradeSteps(c, ProgramType::Peluqueria, procedures, {&agenda, 1})),
             QList<int> {44});
    QVERIFY(shop.opens(u"Agenda_Terminal_Empleados"_s));
    QCOMPARE(procedures.calls, QStringList {u"CargarAgendaTerminales"_s});
}

// The long integer stock columns become double with their values; a double
// column is left alone.
void TestActualizarEstructura::stockBecomesDouble()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    Connection& c = shop.c();
    c.execute(u"insert into PRODUCTOS (codigo, STOCK) values (?, ?)"_s, {1, 3});
    c.execute(u"insert into PRODUCTOS (codigo, STOCK) values (?, ?)"_s, {2, 7});
    RecordingProcedures procedures;
    ActualizarEstructura(c, ProgramType::Perfumeria, procedures);
    const std::optional<ColumnInfo> stock = c.columnInfo(u"PRODUCTOS"_s, u"STOCK"_s);
    QVERIFY(stock && !stock->isLongInteger);
    QVERIFY2(stock->declaredType.startsWith(u"double"_s), qPrintable(stock->declaredType));

    c.execute(u"update PRODUCTOS set STOCK = 2.5 where codigo = 1"_s);
    c.resetStatistics();
    ActualizarEstructura(c, ProgramType::Perfumeria, procedures);
    QCOMPARE(c.statistics().writes, 0u);
    const QueryResult rows = c.query(u"Select STOCK from PRODUCTOS order by codigo"_s);
    QCOMPARE(rows.value(0, u"STOCK"_s).toDouble(), 2.5);
    QCOMPARE(rows.value(1, u"STOCK"_s).toDouble(), 7.0);
}

void TestActualizarEstructura::emailWidth_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const QByteArray name = TestBackends::name(backend).toUtf8();
        QTest::addRow("%s 30 widened", name.constData()) << backend << 30 << 100;
        QTest::addRow("%s 50 left alone", name.constData()) << backend << 50 << 50;
    }
}

// clientes.email is widened only from exactly 30 characters, keeping its values.
void TestActualizarEstructura::emailWidth()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(int, width);
    QFETCH(int, expected);
    Shop shop(backend);
    Connection& c = shop.c();
    if (width != 30)
        c.execute(u"Alter table clientes Alter Column email text(%1)"_s.arg(width));
    c.execute(u"insert into clientes (codigo, email) values (?, ?)"_s, {1, u"ana@peluqueria.es"_s});
    RecordingProcedures procedures;
    ActualizarEstructura(c, ProgramType::Restaurante, procedures);
    QCOMPARE(c.columnInfo(u"clientes"_s, u"email"_s)->textSize, expected);
    QCOMPARE(c.query(u"Select email from clientes"_s).value(0, u"email"_s).toString(),
             u"ana@peluqueria.es"_s);
}

void TestActualizarEstructura::comprobacionQuintrel_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QStringList>("datumA");
    QTest::addColumn<bool>("active");
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const QByteArray name = TestBackends::name(backend).toUtf8();
        QTest::addRow("%s one SI", name.constData()) << backend << QStringList {u"SI"_s} << true;
        QTest::addRow("%s two SI", name.constData()) << backend << QStringList {u"SI"_s, u"SI"_s} << false;
        QTest::addRow("%s NO", name.constData()) << backend << QStringList {u"NO"_s} << false;
        QTest::addRow("%s none", name.constData()) << backend << QStringList {} << false;
    }
}

// A salon with the verification system on gets its seven tables at the
// first start and the two copies of the _1 tables at the second, all empty.
void TestActualizarEstructura::comprobacionQuintrel()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QStringList, datumA);
    QFETCH(bool, active);
    Shop shop(backend);
    Connection& c = shop.c();
    for (const QString& value : datumA)
        c.execute(u"insert into relaciones_fijas (indice, datoa) values (?, ?)"_s,
                  {u"Comprobacion_Quintrel"_s, value});
    c.execute(u"insert into Cabecera_Factura (Num_Factura) values (?)"_s, {1});
    c.execute(u"insert into Detalle_Factura (Num_Factura) values (?)"_s, {1});
    QCOMPARE(ComprobacionQuintrelActiva(c), active);

    const QStringList firstStart
        = {u"EnvCF1"_s, u"IdioDF1"_s, u"AperturaVeri"_s, u"AperturaVeri_PeruChile"_s};
    const QStringList secondStart = {u"EnvCF1_PeruChile"_s, u"IdioDF1_PeruChile"_s};
    RecordingProcedures procedures;
    const auto errors = ActualizarEstructura(c, ProgramType::Peluqueria, procedures);
    // The copies of Cabecera_Factura_1 and Detalle_Factura_1 fail while those are missing.
    QCOMPARE(stepNumbers(errors), (active ? QList<int> {51, 52} : QList<int> {}));
    for (const QString& table : firstStart + QStringList {u"Cabecera_Factura_1"_s, u"Detalle_Factura_1"_s})
        QCOMPARE(shop.opens(table), active || table.endsWith(u"_1"_s));
    for (const QString& table : secondStart)
        QVERIFY(!shop.opens(table));

    QVERIFY(ActualizarEstructura(c, ProgramType::Peluqueria, procedures).empty());
    for (const QString& table : firstStart + secondStart) {
        QCOMPARE(shop.opens(table), active);
        if (active)
            QCOMPARE(c.countRows(u"Select * from "_s + table), 0);
    }
    QCOMPARE(c.countRows(u"Select * from Cabecera_Factura_1"_s), 0);
}

// A step whose statement fails is remembered and the upgrade goes on; so does
// a failing agenda filling, the one procedure inside a step's trap.
void TestActualizarEstructura::failingStepIsAbsorbed()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    Connection& c = shop.c();
    c.execute(u"drop table Impresoras"_s);
    RecordingProcedures procedures;
    procedures.failOn = UpgradeProcedure::CargarAgendaTerminales;
    const auto errors = ActualizarEstructura(c, ProgramType::Restaurante, procedures);
    QCOMPARE(stepNumbers(errors), (QList<int> {4, 44}));
    QVERIFY(shop.opens(u"detsegfotografico"_s));
    QVERIFY(shop.opens(u"Agenda_Terminal_Empleados"_s));
    QVERIFY(shop.hasColumn(u"Cabecera_Factura"_s, u"PagoDinDeposito"_s));
    QCOMPARE(procedures.calls, expectedProcedures(u"RESTAURANTE"_s, true));
}

// Errors of a procedure step and of ComprobacionQuintrelActiva end the
// upgrade and reach the caller.
void TestActualizarEstructura::procedureErrorEndsUpgrade()
{
    PORTALYX_FETCH_BACKEND(backend);
    {
        Shop shop(backend);
        RecordingProcedures procedures;
        procedures.failOn = UpgradeProcedure::AsegurarAtributoA1;
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 ActualizarEstructura(shop.c(), ProgramType::Restaurante, procedures));
        QCOMPARE(procedures.calls, QStringList {u"A1"_s});
        QVERIFY(shop.opens(u"detsegfotografico"_s)); // step 5
        QVERIFY(!shop.opens(u"Archivos_Tiendas_Procesados"_s)); // step 22
    }
    {
        Shop shop(backend);
        shop.c().execute(u"drop table relaciones_fijas"_s);
        RecordingProcedures procedures;
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 ActualizarEstructura(shop.c(), ProgramType::Peluqueria, procedures));
        QVERIFY(shop.hasColumn(u"Cabecera_Factura_Temp"_s, u"Terminal_Activo"_s)); // step 47
        QVERIFY(!shop.opens(u"Cabecera_Factura_1"_s)); // step 54
    }
}

// The start waits for its daily copy in the hook called before a schema step
// changes anything: on a new shop it comes before the first change (every
// step is still pending then) and once per step that acts; on an up-to-date
// shop it is never called, so the start does not wait.
void TestActualizarEstructura::beforeSchemaChangeOnlyWhenStepsAct()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    Connection& c = shop.c();
    const std::vector<int> pending = pendingSteps(c, ProgramType::Peluqueria);
    QVERIFY(!pending.empty());

    int calls = 0;
    int acted = 0;
    std::vector<int> pendingAtFirstCall;
    RecordingProcedures procedures;
    ActualizarEstructura(
        c, ProgramType::Peluqueria, procedures,
        [&acted](const UpgradeStep& step) {
            if (step.kind != StepKind::Procedure)
                ++acted;
        },
        [&] {
            if (calls++ == 0)
                pendingAtFirstCall = pendingSteps(c, ProgramType::Peluqueria);
        });
    QCOMPARE(pendingAtFirstCall, pending);
    // Every step that acted was announced (a step whose main action then
    // fails is announced too).
    QVERIFY(acted > 0);
    QVERIFY(calls >= acted);

    calls = 0;
    ActualizarEstructura(c, ProgramType::Peluqueria, procedures, {}, [&calls] { ++calls; });
    QCOMPARE(calls, 0);
}

// A step that fails because of the machine ends the upgrade at once with a
// Spanish message: SQLite's disk fills up in the middle of the upgrade (a
// file size limit, with the page cache kept small so that pages reach the
// disk inside the steps), PostgreSQL's connection is cut by the server. No
// later step runs; the next start goes on from there and the upgrade then
// ends as it would have.
void TestActualizarEstructura::machineFaultEndsUpgrade()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    {
        Transaction tr(shop.c());
        for (int i = 0; i < 300; ++i)
            shop.c().execute(u"insert into PRODUCTOS (codigo, nombre) values (?, ?)"_s,
                             {i, QString(90, QChar(u'a' + i % 26))});
        tr.commit();
    }
    const std::vector<int> pending = pendingSteps(shop.c(), ProgramType::Peluqueria);
    QVERIFY(pending.size() > 10);

    RecordingProcedures procedures;
    rlimit before {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto signal = ::signal(SIGXFSZ, SIG_IGN);
    const auto restore = qScopeGuard([&] {
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::signal(SIGXFSZ, signal);
    });
    int schemaChanges = 0;
    const auto fault = [&] {
        if (++schemaChanges != 3)
            return;
        if (backend == Backend::SQLite) {
            QSqlQuery(shop.c().database()).exec(u"PRAGMA cache_size = 1"_s);
            rlimit limit = before;
            limit.rlim_cur = 8 * 1024;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        } else {
            const ConnectionParams admin = TestBackends::postgresAdmin();
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, u"corte"_s);
            db.setHostName(admin.host);
            db.setPort(admin.port);
            db.setUserName(admin.user);
            db.setPassword(admin.password);
            db.setDatabaseName(admin.database);
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare(u"select pg_terminate_backend(pid) from pg_stat_activity where datname = ? "
                          u"and pid <> pg_backend_pid()"_s);
                q.addBindValue(shop.database->params().database);
                q.exec();
            }
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(u"corte"_s);
        }
    };
    QString text;
    QList<int> acted;
    try {
        WorkstationLock lock(shop.c(), std::chrono::seconds(10));
        ActualizarEstructura(
            shop.c(), ProgramType::Peluqueria, procedures,
            [&](const UpgradeStep& step) { acted.append(step.number); }, fault);
        lock.release();
    } catch (const DbError& e) {
        QFAIL(qPrintable(u"a database error, not the upgrade's message: "_s + e.text()));
    } catch (const Error& e) {
        text = e.text();
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    QVERIFY2(text.startsWith(u"No se ha podido actualizar la base de datos: "_s), qPrintable(text));
    // A write past the size limit is a write error to SQLite (a real full disk
    // is "el disco está lleno").
    QVERIFY2(text.contains(backend == Backend::SQLite ? u": el disco "_s
                                                      : u"se ha perdido la conexión con la base de datos"_s),
             qPrintable(text));
    // No step after the failed one ran.
    static const QRegularExpression stepOf(u"\\(paso (\\d+)\\)"_s);
    const int failed = stepOf.match(text).captured(1).toInt();
    QVERIFY(failed > 0);
    QVERIFY2(acted.isEmpty() || acted.last() < failed, qPrintable(text));

    // The next start.
    shop.c().close();
    shop.c().open(shop.database->params());
    QVERIFY(!pendingSteps(shop.c(), ProgramType::Peluqueria).empty());
    {
        WorkstationLock lock(shop.c(), std::chrono::seconds(10));
        ActualizarEstructura(shop.c(), ProgramType::Peluqueria, procedures);
        lock.release();
    }
    QCOMPARE(pendingSteps(shop.c(), ProgramType::Peluqueria), std::vector<int> {});
    QVERIFY(shop.hasColumn(u"Cabecera_Factura_1"_s, u"PagoDinDeposito"_s));
    QCOMPARE(shop.c().countRows(u"Select * from PRODUCTOS"_s), 300);
}

// The start's copy is required before a structural change: the hook throws
// when there is none, and nothing of the step is sent.
void TestActualizarEstructura::beforeSchemaChangeCanStopUpgrade()
{
    Shop shop(Backend::SQLite);
    const std::vector<int> pending = pendingSteps(shop.c(), ProgramType::Peluqueria);
    RecordingProcedures procedures;
    QVERIFY_THROWS_EXCEPTION(Error,
                             ActualizarEstructura(shop.c(), ProgramType::Peluqueria, procedures, {},
                                                  [] { throw Error(u"sin copia"_s); }));
    QCOMPARE(pendingSteps(shop.c(), ProgramType::Peluqueria), pending);
}

QTEST_GUILESS_MAIN(TestActualizarEstructura)
#include "tst_actualizarestructura.moc"
