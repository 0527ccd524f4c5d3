#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlScript.h"
#include "SchemaFixture.h"
#include "TestDatabases.h"

#include <QtTest>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// One question asked of a database; the answer is written as text so that
// the answers of both backends and the expected value compare directly.
enum class Probe
{
    Opens, // Connection::opens
    LongInteger, // columnInfo(table, column)->isLongInteger
    TextSize, // columnInfo(table, column)->textSize
    Rows, // countRows
};

} // namespace

Q_DECLARE_METATYPE(Probe)

class TestBaseSchema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void splitStatements_data();
    void splitStatements();
    void probes_data();
    void probes();
    void defaults_data();
    void defaults();

private:
    QString answer(Backend backend, Probe probe, const QString& what);

    struct Built
    {
        std::unique_ptr<TestDatabase> database;
        std::unique_ptr<Connection> connection;
    };
    std::map<Backend, Built> m_built;
};

void TestBaseSchema::initTestCase()
{
    QList<Backend> backends = {Backend::SQLite};
    if (TestBackends::postgresConfigured())
        backends.append(Backend::PostgreSQL);
    for (Backend backend : backends) {
        Built built;
        built.database = TestDatabase::create(backend);
        built.connection = std::make_unique<Connection>();
        built.connection->open(built.database->params());
        try {
            loadBaseSchema(*built.connection);
        } catch (const DbError& e) {
            QFAIL(qPrintable(TestBackends::name(backend) + u": "_s + e.text()));
        }
        m_built[backend] = std::move(built);
    }
}

void TestBaseSchema::cleanupTestCase()
{
    for (auto& [backend, built] : m_built)
        built.connection->close();
    m_built.clear();
}

void TestBaseSchema::splitStatements_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("comments and blank statements")
        << u"-- header\ncreate table a (x long); ;\n/* note */ insert into a values (1) -- trailing\n;\n"_s
        << QStringList {u"create table a (x long)"_s, u"insert into a values (1)"_s};
    QTest::newRow("separator inside literal and name")
        << u"insert into a values ('x;y -- z');select [a;b] from a"_s
        << QStringList {u"insert into a values ('x;y -- z')"_s, u"select [a;b] from a"_s};
    QTest::newRow("only comments") << u"-- nothing\n  /* at all */ ;"_s << QStringList {};
}

void TestBaseSchema::splitStatements()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(SqlScript::splitStatements(script), statements);
}

QString TestBaseSchema::answer(Backend backend, Probe probe, const QString& what)
{
    Connection& c = *m_built.at(backend).connection;
    const QString table = what.section(u'.', 0, 0);
    const QString column = what.section(u'.', 1);
    switch (probe) {
    case Probe::Opens:
        return c.opens(what) ? u"opens"_s : u"fails"_s;
    case Probe::LongInteger:
    case Probe::TextSize: {
        const std::optional<ColumnInfo> info = c.columnInfo(table, column);
        if (!info)
            return u"missing"_s;
        if (probe == Probe::LongInteger)
            return info->isLongInteger ? u"long"_s : u"not long"_s;
        return QString::number(info->textSize);
    }
    case Probe::Rows:
        return QString::number(c.countRows(what));
    }
    return {};
}

void TestBaseSchema::probes_data()
{
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    // What the program reads at start-up, at login and in the menu.
    const QStringList reads = {
        u"Select nombre, logo, pedircontraseña, utilizacolores_empleados, multitienda, nombretienda, Direccion, Poblacion, provincia, Cif, telefono from opciones"_s,
        u"Select identificador, terminal, empleado, Aumento_X, Aumento_Y, ColorPredefinido, Tipo_Letra, id_color, AnimacionesActivas, Version, fechaactualizacion from opciones_terminal"_s,
        u"Select indice, datoa, daton, otros from relaciones_fijas"_s,
        u"Select identificador, nomwind from navegacionventanas"_s,
        u"Select nombre, bandera from configuracionregional"_s,
        u"Select codigo, Form, form_desc, boton, boton_desc, Administrar from Atributos"_s,
        u"Select empleado, Form, boton from AccesosEmpleados"_s,
        u"Select idioma, Form, control, texto from Traducciones"_s,
        u"Select * from datosimpresion order by numlinea"_s,
        u"Select desde, hasta, intervalo from intervalo"_s,
        u"Select max(codigo) as ult from mensajescaja"_s,
        u"Select nombre, bandera, descripcion from idiomas"_s,
        u"SELECT Empleados.Nombre, Empleados.Apellidos, Empleados.Codigo, imagen, clave,emp_color FROM Empleados where baja = 0 order by posicion"_s,
        u"Select codigo from empleados where baja=false and mostrar_agenda = -1 order by posicion "_s,
        u"Select * from pasardatos where terminal = 'x' order by indice"_s,
        u"Select * from migraciontablas where estado = 0 and tabla not like 'Clinicas_%' and tabla not like 'Cambio_Clinicas_%'"_s,
        u"select nombre from multitienda"_s,
        u"select codigo,stock,precio from productos"_s,
        u"select codigo,precio from servicios"_s,
        u"Select imagen, nombre, prefijo from banderas"_s,
        u"Select codigo, Descripcion from descripcionincidencias"_s,
        u"Select codigo, nombre from formapago"_s,
        u"Select STOCK, Entrada, Salida from PRODUCTOS"_s,
    };
    for (const QString& sql : reads)
        QTest::addRow("reads: %s", qPrintable(sql.left(60))) << Probe::Opens << sql << u"opens"_s;

    // Every table that an upgrade step alters or copies exists.
    const QStringList altered = {
        u"Opciones"_s,
        u"ventas_compartidas_temp"_s,
        u"ventas_compartidas"_s,
        u"Impresoras"_s,
        u"Cabecera_Factura_Temp"_s,
        u"VentasDevolucion"_s,
        u"VALES_DESCUENTO"_s,
        u"formatoreducido"_s,
        u"cabecera_Ventas_pak_spa"_s,
        u"obserClientes"_s,
        u"Detalle_factura_temp"_s,
        u"Detalle_factura"_s,
        u"Detalle_abono"_s,
        u"clientes"_s,
        u"detalle_pago"_s,
        u"Cabecera_Factura"_s,
        u"VENTAS_COMPARTIDAS"_s,
        u"Cabecera_Pago"_s,
        u"Cabecera_Bonos"_s,
        u"Cabecera_Abono"_s,
        u"Cabecera_Factura_Anulaciones"_s,
    };
    for (const QString& table : altered)
        QTest::addRow("exists: %s", qPrintable(table))
            << Probe::Opens << u"Select * from "_s + table << u"opens"_s;

    // The column and table probes of the upgrade all fail on a new database:
    // the base schema holds nothing that the upgrade adds.
    const QStringList added = {
        u"Select QuitarPUnitarioTicket from Opciones"_s,
        u"Select importe from ventas_compartidas_temp"_s,
        u"Select importe from ventas_compartidas"_s,
        u"Select numCaracteres from Impresoras"_s,
        u"Select cliente,codigo,fecha,foto,ruta from detsegfotografico"_s,
        u"Select Num_Albaran from Cabecera_Factura_Temp"_s,
        u"Select FechaVenta from VentasDevolucion"_s,
        u"Select Num_Factura_Aplicado from VALES_DESCUENTO"_s,
        u"Select codEmpleado from formatoreducido"_s,
        u"Select * from ventasAbonos"_s,
        u"Select nombreArchivo,fecha,hora from Archivos_Tiendas_Procesados"_s,
        u"Select Num_Factura,cod_pack,fecha_consumo,cod_servicio,consumido,consumido_temp,tienda from detalle_Ventas_Pack_Servicios"_s,
        u"Select Num_Factura,cod_pack,Estado,tienda,codCliente from Cabecera_Ventas_Pack_Servicios"_s,
        u"Select codCliente from cabecera_Ventas_pak_spa"_s,
        u"Select ModoVenta from Productos"_s,
        u"Select NumObservacion from obserClientes"_s,
        u"Select Orden from Detalle_factura_temp"_s,
        u"Select Orden from Detalle_factura"_s,
        u"Select Orden from Detalle_abono"_s,
        u"Select indice from detalle_factura_temp"_s,
        u"Select terminal from detalle_pago"_s,
        u"Select Nombre,Estado from Semaforos"_s,
        u"Select terminal,empleado,posicion from Agenda_Terminal_Empleados"_s,
        u"Select Terminal_Activo from Cabecera_Factura_Temp"_s,
        u"Select * from EnvCF1"_s,
        u"Select * from IdioDF1"_s,
        u"Select nro_Factura,nro_detalles, id from AperturaVeri"_s,
        u"Select * from EnvCF1_PeruChile"_s,
        u"Select * from IdioDF1_PeruChile"_s,
        u"Select nro_Factura,nro_detalles, id from AperturaVeri_PeruChile"_s,
        u"Select * from Cabecera_Factura_1"_s,
        u"Select * from Detalle_Factura_1"_s,
        u"Select * from VENTAS_COMPARTIDAS_1"_s,
        u"Select FacturaPeruChile from VentasDevolucion"_s,
        u"Select FacturaPeruChile from Cabecera_Pago"_s,
        u"Select FacturaPeruChile from Cabecera_Bonos"_s,
        u"Select FacturaPeruChile from Cabecera_Abono"_s,
        u"Select NumFactOrigenPeruChile from Cabecera_Factura_Anulaciones"_s,
        u"Select NumFactOrigen from Cabecera_Factura_Anulaciones"_s,
        u"Select fechaBorrado from Cabecera_Factura_Anulaciones"_s,
        u"Select PagoValeDescuento from Cabecera_Factura"_s,
        u"Select PagoDinDeposito from Cabecera_Factura"_s,
        u"Select Codigo,Tienda,Stock,PVP from Productos_Tiendas"_s,
        u"Select Codigo,Tienda,PVP from Servicios_Tiendas"_s,
    };
    for (const QString& sql : added)
        QTest::addRow("added by upgrade: %s", qPrintable(sql.left(60))) << Probe::Opens << sql << u"fails"_s;

    // Metadata that the type and size steps read.
    QTest::newRow("PRODUCTOS.STOCK is long") << Probe::LongInteger << u"PRODUCTOS.STOCK"_s << u"long"_s;
    QTest::newRow("productos.entrada is long") << Probe::LongInteger << u"productos.entrada"_s << u"long"_s;
    QTest::newRow("PRODUCTOS.Salida is long") << Probe::LongInteger << u"PRODUCTOS.Salida"_s << u"long"_s;
    QTest::newRow("precio is not long") << Probe::LongInteger << u"PRODUCTOS.precio"_s << u"not long"_s;
    QTest::newRow("empleado is long") << Probe::LongInteger << u"opciones_terminal.empleado"_s << u"long"_s;
    QTest::newRow("clientes.email size 30") << Probe::TextSize << u"clientes.email"_s << u"30"_s;
    QTest::newRow("memo has no size") << Probe::TextSize << u"MensajesCaja.texto"_s << u"-1"_s;
    QTest::newRow("missing column") << Probe::TextSize << u"clientes.NumObservacion"_s << u"missing"_s;

    // A new shop holds no rows: the first start seeds them.
    QTest::newRow("opciones empty") << Probe::Rows << u"Select nombre from opciones"_s << u"0"_s;
    QTest::newRow("atributos empty") << Probe::Rows << u"Select * from Atributos"_s << u"0"_s;
    QTest::newRow("incidencias empty")
        << Probe::Rows << u"Select * from descripcionincidencias where codigo = 35"_s << u"0"_s;
}

void TestBaseSchema::probes()
{
    QFETCH(Probe, probe);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    const QString sqlite = answer(Backend::SQLite, probe, what);
    QCOMPARE(sqlite, expected);
    if (!m_built.contains(Backend::PostgreSQL))
        return; // PostgreSQL rows of the other tests report the missing server
    QCOMPARE(answer(Backend::PostgreSQL, probe, what), sqlite);
}

void TestBaseSchema::defaults_data()
{
    TestBackends::addColumnAndRows();
}

// A row written with only its key reads back the defaults that the start-up
// relies on: no employee at the terminal, Booleans false.
void TestBaseSchema::defaults()
{
    PORTALYX_FETCH_BACKEND(backend);
    Connection& c = *m_built.at(backend).connection;
    c.execute(u"insert into opciones_terminal (identificador) values (?)"_s, {u"PC-1"_s});
    c.execute(u"insert into Empleados (Codigo) values (?)"_s, {7});
    const QueryResult terminal = c.query(
        u"select empleado, AnimacionesActivas from opciones_terminal where identificador = ?"_s, {u"PC-1"_s});
    QCOMPARE(terminal.rowCount(), 1);
    QCOMPARE(terminal.value(0, u"empleado"_s).toInt(), -1);
    QCOMPARE(terminal.value(0, u"AnimacionesActivas"_s).toInt(), 0);
    QCOMPARE(c.countRows(u"select * from empleados where baja = false and mostrar_agenda = false"_s), 1);
    c.execute(u"delete * from opciones_terminal"_s);
    c.execute(u"delete * from Empleados"_s);
}

QTEST_GUILESS_MAIN(TestBaseSchema)
#include "tst_baseschema.moc"
