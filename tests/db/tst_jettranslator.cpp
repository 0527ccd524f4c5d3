#include "db/Connection.h"
#include "db/DbError.h"
#include "db/JetTranslator.h"
#include "TestDatabases.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Case
{
    const char* name;
    QString jet;
    QString sqlite;
    QString postgresql;
};

// Every statement form the program sends, in an order that also runs: each
// statement works on the tables of kSetup and those created before it.
const QList<Case>& cases()
{
    static const QList<Case> list = {
        {"add bit null", u"alter table Opciones add column QuitarPUnitarioTicket bit null"_s,
         u"alter table Opciones add column QuitarPUnitarioTicket bit null"_s,
         u"alter table Opciones add column QuitarPUnitarioTicket smallint null"_s},
        {"update after add", u"update Opciones set QuitarPUnitarioTicket = 0"_s,
         u"update Opciones set QuitarPUnitarioTicket = 0"_s,
         u"update Opciones set QuitarPUnitarioTicket = 0"_s},
        {"add double null", u"alter table ventas_compartidas add column importe double null"_s,
         u"alter table ventas_compartidas add column importe double null"_s,
         u"alter table ventas_compartidas add column importe double precision null"_s},
        {"add int null", u"alter table Impresoras add column numCaracteres int null"_s,
         u"alter table Impresoras add column numCaracteres int null"_s,
         u"alter table Impresoras add column numCaracteres integer null"_s},
        {"add long null", u"alter table Cabecera_Factura_Temp add column Num_Albaran long null"_s,
         u"alter table Cabecera_Factura_Temp add column Num_Albaran long null"_s,
         u"alter table Cabecera_Factura_Temp add column Num_Albaran integer null"_s},
        {"add date null", u"alter table VentasDevolucion add column FechaVenta date null"_s,
         u"alter table VentasDevolucion add column FechaVenta date null"_s,
         u"alter table VentasDevolucion add column FechaVenta timestamp null"_s},
        {"add text(n) without null", u"alter table detalle_pago add column terminal text(50)"_s,
         u"alter table detalle_pago add column terminal text(50)"_s,
         u"alter table detalle_pago add column terminal varchar(50)"_s},
        {"create with text, long, date, memo",
         u"create table detsegfotografico( cliente text(80) null, codigo long null, fecha date null, foto text(50) null, ruta memo null)"_s,
         u"create table detsegfotografico( cliente text(80) null, codigo long null, fecha date null, foto text(50) null, ruta text null)"_s,
         u"create table detsegfotografico( cliente varchar(80) null, codigo integer null, fecha timestamp null, foto varchar(50) null, ruta text null)"_s},
        {"CREATE with double",
         u"CREATE table VentasAbonos(NumeroFacturaReal long null, NumeroFacturaTemporal long null, Importe double null, tienda text(50) null, FechaVenta date null)"_s,
         u"CREATE table VentasAbonos(NumeroFacturaReal long null, NumeroFacturaTemporal long null, Importe double null, tienda text(50) null, FechaVenta date null)"_s,
         u"CREATE table VentasAbonos(NumeroFacturaReal integer null, NumeroFacturaTemporal integer null, Importe double precision null, tienda varchar(50) null, FechaVenta timestamp null)"_s},
        {"create with bit null",
         u"create table detalle_Ventas_Pack_Servicios( Num_Factura long null, cod_pack long null,fecha_consumo date null, cod_servicio long null,consumido bit null,consumido_temp bit null,tienda text(50) null)"_s,
         u"create table detalle_Ventas_Pack_Servicios( Num_Factura long null, cod_pack long null,fecha_consumo date null, cod_servicio long null,consumido bit null,consumido_temp bit null,tienda text(50) null)"_s,
         u"create table detalle_Ventas_Pack_Servicios( Num_Factura integer null, cod_pack integer null,fecha_consumo timestamp null, cod_servicio integer null,consumido smallint null,consumido_temp smallint null,tienda varchar(50) null)"_s},
        {"create with int and double spaces",
         u"create table Agenda_Terminal_Empleados(  terminal long null,  empleado long null,  posicion int null,  tienda text(50) null)"_s,
         u"create table Agenda_Terminal_Empleados(  terminal long null,  empleado long null,  posicion int null,  tienda text(50) null)"_s,
         u"create table Agenda_Terminal_Empleados(  terminal integer null,  empleado integer null,  posicion integer null,  tienda varchar(50) null)"_s},
        {"create with AUTOINCREMENT",
         u"create table AperturaVeri(  nro_Factura long null,  nro_detalles int null,  id AUTOINCREMENT)"_s,
         u"create table AperturaVeri(  nro_Factura long null,  nro_detalles int null,  id integer primary key autoincrement)"_s,
         u"create table AperturaVeri(  nro_Factura integer null,  nro_detalles integer null,  id serial)"_s},
        {"insert values",
         u"insert into descripcionincidencias values (35,'Se ha eliminado una venta cobrada')"_s,
         u"insert into descripcionincidencias values (35,'Se ha eliminado una venta cobrada')"_s,
         u"insert into descripcionincidencias values (35,'Se ha eliminado una venta cobrada')"_s},
        {"insert with columns, negative",
         u"insert into formapago (codigo,nombre) values (-1, 'Vale Descuento')"_s,
         u"insert into formapago (codigo,nombre) values (-1, 'Vale Descuento')"_s,
         u"insert into formapago (codigo,nombre) values (-1, 'Vale Descuento')"_s},
        {"alter column to double", u"Alter table PRODUCTOS Alter Column STOCK double"_s,
         u"Alter table PRODUCTOS Alter Column STOCK double"_s,
         u"alter table PRODUCTOS alter column STOCK type double precision using STOCK::double precision"_s},
        {"alter column to text(100)", u"Alter table clientes Alter Column email text(100)"_s,
         u"Alter table clientes Alter Column email text(100)"_s,
         u"alter table clientes alter column email type varchar(100) using email::varchar(100)"_s},
        {"select * into", u"select * Into EnvCF1 from Cabecera_Factura"_s,
         u"create table EnvCF1 as select * from Cabecera_Factura"_s,
         u"create table EnvCF1 as select * from Cabecera_Factura"_s},
        {"delete * from", u"delete * from EnvCF1"_s, u"delete from EnvCF1"_s, u"delete from EnvCF1"_s},
        {"add bit false", u"alter table VentasDevolucion add column FacturaPeruChile bit false"_s,
         u"alter table VentasDevolucion add column FacturaPeruChile bit default 0"_s,
         u"alter table VentasDevolucion add column FacturaPeruChile smallint default 0"_s},
        {"add long -1", u"alter table Cabecera_Factura_Anulaciones add column NumFactOrigen long -1"_s,
         u"alter table Cabecera_Factura_Anulaciones add column NumFactOrigen integer default -1"_s,
         u"alter table Cabecera_Factura_Anulaciones add column NumFactOrigen integer default -1"_s},
        {"add double NULL", u"alter table Cabecera_Factura add column PagoValeDescuento double NULL"_s,
         u"alter table Cabecera_Factura add column PagoValeDescuento double NULL"_s,
         u"alter table Cabecera_Factura add column PagoValeDescuento double precision NULL"_s},
        {"like",
         u"update atributos set administrar=0 where form like 'frmPrincipalStock' and boton_desc like 'Consumo Interno'"_s,
         u"update atributos set administrar=0 where form like 'frmPrincipalStock' and boton_desc like 'Consumo Interno'"_s,
         u"update atributos set administrar=0 where form ilike 'frmPrincipalStock' and boton_desc ilike 'Consumo Interno'"_s},
        {"not like", u"Select * from migraciontablas where estado = 0 and tabla not like 'Clinicas_%'"_s,
         u"Select * from migraciontablas where estado = 0 and tabla not like 'Clinicas_%'"_s,
         u"Select * from migraciontablas where estado = 0 and tabla not ilike 'Clinicas_%'"_s},
        {"false and -1 in a condition",
         u"Select codigo from empleados where baja=false and mostrar_agenda = -1 order by posicion "_s,
         u"Select codigo from empleados where baja=0 and mostrar_agenda = -1 order by posicion collate portalyx_texto "_s,
         u"Select codigo from empleados where baja=0 and mostrar_agenda = -1 order by posicion "_s},
        {"qualified names",
         u"SELECT Empleados.Codigo   FROM Empleados  where baja = 0 and mostrar_agenda = -1  order by posicion"_s,
         u"SELECT Empleados.Codigo   FROM Empleados  where baja = 0 and mostrar_agenda = -1  order by posicion collate portalyx_texto"_s,
         u"SELECT Empleados.Codigo   FROM Empleados  where baja = 0 and mostrar_agenda = -1  order by posicion"_s},
        {"true and false literals",
         u"insert into empleados (codigo, baja, mostrar_agenda) values (9, False, TRUE)"_s,
         u"insert into empleados (codigo, baja, mostrar_agenda) values (9, 0, -1)"_s,
         u"insert into empleados (codigo, baja, mostrar_agenda) values (9, 0, -1)"_s},
        {"date literal",
         u"update migraciontablas set estado =0,fecha =#31/12/2009# where fecha < #1/2/2010 13:05#"_s,
         u"update migraciontablas set estado =0,fecha ='2009-12-31' where fecha < '2010-02-01 13:05:00'"_s,
         u"update migraciontablas set estado =0,fecha ='2009-12-31' where fecha < '2010-02-01 13:05:00'"_s},
        {"literal left alone",
         u"insert into MensajesCaja (codigo,texto,contador) values (1,'delete * from x; memo ''true'' like #1/1/2000#',0)"_s,
         u"insert into MensajesCaja (codigo,texto,contador) values (1,'delete * from x; memo ''true'' like #1/1/2000#',0)"_s,
         u"insert into MensajesCaja (codigo,texto,contador) values (1,'delete * from x; memo ''true'' like #1/1/2000#',0)"_s},
        {"comment left alone",
         u"select nombre from Opciones where nombre = 'it''s' -- like false\n or nombre is null"_s,
         u"select nombre from Opciones where nombre = 'it''s' collate portalyx_texto -- like false\n or nombre is null"_s,
         u"select nombre from Opciones where lower(nombre::text) = lower('it''s') -- like false\n or nombre is null"_s},
        {"add without column", u"alter table Opciones add Extra text(10) null"_s,
         u"alter table Opciones add Extra text(10) null"_s,
         u"alter table Opciones add Extra varchar(10) null"_s},
        {"bracketed names", u"select [Nombre], Opciones.[Extra] from [Opciones] where [Extra] Like 'a%'"_s,
         u"select [Nombre], Opciones.[Extra] from [Opciones] where [Extra] Like 'a%'"_s,
         u"select \"nombre\", Opciones.\"extra\" from \"opciones\" where \"extra\" iLike 'a%'"_s},
        {"delete * with parameter",
         u"delete * from relaciones_fijas where indice = 'ActivadoBuscarActualizaciones' and datoa = ?"_s,
         u"delete from relaciones_fijas where indice = 'ActivadoBuscarActualizaciones' collate portalyx_texto and datoa = ?"_s,
         u"delete from relaciones_fijas where lower(indice::text) = lower('ActivadoBuscarActualizaciones') and datoa = ?"_s},
        {"type names as column names",
         u"create table Raros (long long null, date date null, [bit] bit null)"_s,
         u"create table Raros (long long null, date date null, [bit] bit null)"_s,
         u"create table Raros (long integer null, date timestamp null, \"bit\" smallint null)"_s},
        {"type names in a query",
         u"select long, date, [bit] from Raros where date > #5/3/2010# and long = 1"_s,
         u"select long, date, [bit] from Raros where date > '2010-03-05' and long = 1"_s,
         u"select long, date, \"bit\" from Raros where date > '2010-03-05' and long = 1"_s},
    };
    return list;
}

// Tables the cases work on, written in the Jet dialect.
const QStringList kSetup = {
    u"create table Opciones (nombre text(50) null)"_s,
    u"create table ventas_compartidas (Num_Factura long null)"_s,
    u"create table Impresoras (nombre text(50) null)"_s,
    u"create table Cabecera_Factura_Temp (Num_Factura long null)"_s,
    u"create table VentasDevolucion (Num_Factura long null)"_s,
    u"create table detalle_pago (Num_Factura long null)"_s,
    u"create table descripcionincidencias (codigo long not null primary key, Descripcion text(100) null)"_s,
    u"create table formapago (codigo long not null primary key, nombre text(50) null)"_s,
    u"create table PRODUCTOS (codigo long null, STOCK long null)"_s,
    u"create table clientes (codigo long null, email text(30) null)"_s,
    u"create table Cabecera_Factura (Num_Factura long null, fecha date null, importe double null)"_s,
    u"create table Cabecera_Factura_Anulaciones (Num_Factura long null)"_s,
    u"create table atributos (codigo long null, form text(50) null, boton_desc text(50) null, administrar bit null)"_s,
    u"create table migraciontablas (tabla text(50) null, estado long null, fecha date null)"_s,
    u"create table empleados (codigo long null, baja bit null, mostrar_agenda bit null, posicion long null)"_s,
    u"create table relaciones_fijas (indice text(50) null, datoa text(50) null)"_s,
    u"create table MensajesCaja (codigo long null, texto memo null, contador long null)"_s,
};

} // namespace

class TestJetTranslator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseAlterColumn_data();
    void parseAlterColumn();
    void columnType_data();
    void columnType();
    void translate_data();
    void translate();
    void oddInput_data();
    void oddInput();
    void textComparison_data();
    void textComparison();
    void caseless_data();
    void caseless();
    void caselessKeepsIndexes();
    void caselessOrder_data();
    void caselessOrder();
    void execute_data();
    void execute();
    void semantics_data();
    void semantics();
};

void TestJetTranslator::parseAlterColumn_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("jetType");
    QTest::newRow("double") << u"Alter table PRODUCTOS Alter Column STOCK double"_s << true << u"PRODUCTOS"_s
                            << u"STOCK"_s << u"double"_s;
    QTest::newRow("sized text") << u"Alter table clientes Alter Column email text(100)"_s << true
                                << u"clientes"_s << u"email"_s << u"text(100)"_s;
    QTest::newRow("brackets, spaces, null, semicolon")
        << u"  ALTER TABLE [Mis Clientes]\n ALTER COLUMN \"e mail\" Text ( 100 ) NULL;"_s << true
        << u"Mis Clientes"_s << u"e mail"_s << u"Text(100)"_s;
    QTest::newRow("add column") << u"alter table Opciones add column QuitarPUnitarioTicket bit null"_s
                                << false << QString() << QString() << QString();
    QTest::newRow("trailing clause") << u"alter table t alter column c double default 0"_s << false
                                     << QString() << QString() << QString();
    QTest::newRow("unclosed size") << u"alter table t alter column c text(100"_s << false << QString()
                                   << QString() << QString();
    QTest::newRow("quoted statement")
        << u"select 'alter table t alter column c double'"_s << false << QString() << QString() << QString();
}

void TestJetTranslator::parseAlterColumn()
{
    QFETCH(QString, sql);
    QFETCH(bool, recognised);
    JetTranslator::AlterColumn out;
    QCOMPARE(JetTranslator::parseAlterColumn(sql, out), recognised);
    if (!recognised)
        return;
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, jetType);
    QCOMPARE(out.table, table);
    QCOMPARE(out.column, column);
    QCOMPARE(out.jetType, jetType);
}

void TestJetTranslator::columnType_data()
{
    QTest::addColumn<QString>("jetType");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgresql");
    QTest::newRow("long") << u"long"_s << u"long"_s << u"integer"_s;
    QTest::newRow("int") << u"int"_s << u"int"_s << u"integer"_s;
    QTest::newRow("double") << u"double"_s << u"double"_s << u"double precision"_s;
    QTest::newRow("text(100)") << u"text(100)"_s << u"text(100)"_s << u"varchar(100)"_s;
    QTest::newRow("Text (30) spaced") << u"Text (30)"_s << u"Text (30)"_s << u"varchar(30)"_s;
    QTest::newRow("memo") << u"memo"_s << u"text"_s << u"text"_s;
    QTest::newRow("date") << u"date"_s << u"date"_s << u"timestamp"_s;
    QTest::newRow("bit") << u"bit"_s << u"bit"_s << u"smallint"_s;
    QTest::newRow("AUTOINCREMENT") << u"AUTOINCREMENT"_s << u"integer primary key autoincrement"_s
                                   << u"serial"_s;
    QTest::newRow("currency") << u"currency"_s << u"currency"_s << u"numeric(19,4)"_s;
}

void TestJetTranslator::columnType()
{
    QFETCH(QString, jetType);
    QFETCH(QString, sqlite);
    QFETCH(QString, postgresql);
    QCOMPARE(JetTranslator::columnType(jetType, Backend::SQLite), sqlite);
    QCOMPARE(JetTranslator::columnType(jetType, Backend::PostgreSQL), postgresql);
}

void TestJetTranslator::translate_data()
{
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgresql");
    for (const Case& c : cases())
        QTest::newRow(c.name) << c.jet << c.sqlite << c.postgresql;
}

void TestJetTranslator::translate()
{
    QFETCH(QString, jet);
    QFETCH(QString, sqlite);
    QFETCH(QString, postgresql);
    QCOMPARE(JetTranslator::translate(jet, Backend::SQLite), sqlite);
    QCOMPARE(JetTranslator::translate(jet, Backend::PostgreSQL), postgresql);
}

// Statements the program does not send but a typing slip could make: the
// output must still read as the same tokens, never as others.
void TestJetTranslator::oddInput_data()
{
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgresql");
    // Rewritten or removed tokens must not run into their neighbours.
    QTest::newRow("minus true") << u"select 1-true"_s << u"select 1- -1"_s << u"select 1- -1"_s;
    QTest::newRow("delete*from") << u"delete*from t"_s << u"delete from t"_s << u"delete from t"_s;
    QTest::newRow("true.5") << u"select true.5"_s << u"select -1 .5"_s << u"select -1 .5"_s;
    QTest::newRow("exponent of false") << u"select 1e+false"_s << u"select 1e+ 0"_s << u"select 1e+ 0"_s;
    QTest::newRow("date then quote") << u"select #1/1/2001#'x'"_s << u"select '2001-01-01' 'x'"_s
                                     << u"select '2001-01-01' 'x'"_s;
    // A bracket that is not closed stays as written, for the database to refuse.
    QTest::newRow("unclosed bracket")
        << u"select [a from t"_s << u"select \"a from t"_s << u"select \"a from t"_s;
    // Dates Jet would not read stay as written: signs, years outside 100-9999.
    QTest::newRow("dates out of range") << u"select #1/2/202010#, #1/2/-5#, #1/1/0050#, #1/2/99#"_s
                                        << u"select #1/2/202010#, #1/2/-5#, #1/1/0050#, '1999-02-01'"_s
                                        << u"select #1/2/202010#, #1/2/-5#, #1/1/0050#, '1999-02-01'"_s;
    // Blanks left out of a type keep apart the tokens they separated.
    QTest::newRow("spaced type arguments")
        << u"create table t (c text(80 n ll))"_s << u"create table t (c text(80 n ll))"_s
        << u"create table t (c varchar(80 n ll))"_s;
    QTest::newRow("spaced type of alter column")
        << u"alter table t alter column c text(a b)"_s << u"alter table t alter column c text(a b)"_s
        << u"alter table t alter column c type varchar(a b) using c::varchar(a b)"_s;
    // A stray "#" in a type written twice would join the two copies into a date.
    QTest::newRow("stray # in type of alter column") << u"alter table t alter column c text(a #b) not null"_s
                                                     << u"alter table t alter column c text(a #b) not null"_s
                                                     << u"alter table t alter column c text(a #b) not null"_s;
    QTest::newRow("prefix before a date")
        << u"select x#1/1/2000#"_s << u"select x '2000-01-01'"_s << u"select x '2000-01-01'"_s;
    QTest::newRow("prefix before a name") << u"select u&[a]"_s << u"select u&[a]"_s << u"select u& \"a\""_s;
    QTest::newRow("date after a stray #")
        << u"select ##1/1/2000# #"_s << u"select ##1/1/2000# #"_s << u"select ##1/1/2000# #"_s;
    // A name left open takes the rest of the text, as in Jet: between double
    // quotes, so that no "]" or ";" inside it ends it on either engine.
    QTest::newRow("select into unclosed name")
        << u"select a into [b from c"_s << u"select a into \"b from c"_s << u"select a into \"b from c"_s;
    QTest::newRow("unclosed name after a doubled bracket")
        << u"create index i on [T] ([A]] desc); drop table \"T\"]]"_s
        << u"create index i on [T] (\"A] desc); drop table \"\"T\"\"]"_s
        << u"create index i on \"t\" (\"a] desc); drop table \"\"t\"\"]"_s;
    // A "]" inside brackets is written doubled and stays inside the name;
    // SQLite cannot hold it between brackets, so it gets double quotes there.
    QTest::newRow("doubled bracket") << u"select [a]]; drop table t; --] from [T]"_s
                                     << u"select \"a]; drop table t; --\" from [T]"_s
                                     << u"select \"a]; drop table t; --\" from \"t\""_s;
    QTest::newRow("quote and newline in brackets")
        << u"create table [x\"y] ([A]]\n--\"] text(5))"_s << u"create table [x\"y] (\"A]\n--\"\"\" text(5))"_s
        << u"create table \"x\"\"y\" (\"a]\n--\"\"\" varchar(5))"_s;
}

// The same check as translate(), on its own rows.
void TestJetTranslator::oddInput()
{
    translate();
}

// Comparisons of text ignore case; those of numbers, and assignments, stay as written.
void TestJetTranslator::textComparison_data()
{
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QList<bool>>("textParameters");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgresql");
    const QList<bool> none;
    QTest::newRow("parameters")
        << u"Select * from Atributos where form = ? and codigo = ? and [Form_Desc]<>?"_s
        << QList<bool> {true, false, true}
        << u"Select * from Atributos where form = ? collate portalyx_texto and codigo = ? and [Form_Desc]<>? collate portalyx_texto"_s
        << u"Select * from Atributos where lower(form::text) = lower(?) and codigo = ? and lower(\"form_desc\"::text)<>lower(?)"_s;
    QTest::newRow("qualified, literal first, parentheses")
        << u"update atributos set administrar = 0 where (a.boton = 'X' or 'Y' = boton)"_s << none
        << u"update atributos set administrar = 0 where (a.boton = 'X' collate portalyx_texto or 'Y' = boton collate portalyx_texto)"_s
        << u"update atributos set administrar = 0 where (lower(a.boton::text) = lower('X') or lower('Y') = lower(boton::text))"_s;
    QTest::newRow("assignment") << u"update t set form = 'KMO', b = ? where c = 1"_s << QList<bool> {true}
                                << u"update t set form = 'KMO', b = ? where c = 1"_s
                                << u"update t set form = 'KMO', b = ? where c = 1"_s;
    QTest::newRow("in list")
        << u"select * from t where x not in ('A', ?) and y in (1, 2)"_s << QList<bool> {true}
        << u"select * from t where x collate portalyx_texto not in ('A', ?) and y in (1, 2)"_s
        << u"select * from t where lower(x::text) not in (lower('A'), lower(?)) and y in (1, 2)"_s;
    QTest::newRow("left alone")
        << u"select * from a, b where a.x = b.y and f(x) = 'A' and x + 1 = '2' and x = 'A' || y and z = ?"_s
        << none
        << u"select * from a, b where a.x = b.y and f(x) = 'A' and x + 1 = '2' and x = 'A' || y and z = ?"_s
        << u"select * from a, b where a.x = b.y and f(x) = 'A' and x + 1 = '2' and x = 'A' || y and z = ?"_s;
    QTest::newRow("definition") << u"create table t (x text(5) check (x = 'A'))"_s << none
                                << u"create table t (x text(5) check (x = 'A'))"_s
                                << u"create table t (x varchar(5) check (x = 'A'))"_s;
    QTest::newRow("order by")
        << u"select * from t order by a.nombre desc, 2, lower(b) limit 3"_s << none
        << u"select * from t order by a.nombre collate portalyx_texto desc, 2, lower(b) limit 3"_s
        << u"select * from t order by a.nombre desc, 2, lower(b) limit 3"_s;
}

void TestJetTranslator::textComparison()
{
    QFETCH(QString, jet);
    QFETCH(QList<bool>, textParameters);
    QFETCH(QString, sqlite);
    QFETCH(QString, postgresql);
    QCOMPARE(JetTranslator::translate(jet, Backend::SQLite, textParameters), sqlite);
    QCOMPARE(JetTranslator::translate(jet, Backend::PostgreSQL, textParameters), postgresql);
}

void TestJetTranslator::caseless_data()
{
    TestBackends::addColumnAndRows();
}

// Text compares as in the suite's original database: letter case is ignored
// over the whole alphabet, accents still count.
void TestJetTranslator::caseless()
{
    PORTALYX_FETCH_BACKEND(backend);
    const auto testDb = TestDatabase::create(backend);
    Connection c;
    c.open(testDb->params());
    c.execute(u"create table T (codigo long not null primary key, form text(50) null)"_s);
    const QStringList stored = {u"frmPrincipalCaja"_s, u"AÑO"_s, u"Árbol"_s, u"arbol"_s, u"si"_s};
    for (qsizetype i = 0; i < stored.size(); ++i)
        c.execute(u"insert into T values (?, ?)"_s, {i + 1, stored[i]});

    struct Probe
    {
        QString jet;
        QVariantList values;
        QList<int> codes; // rows found, in order
    };
    const QList<Probe> probes = {
        {u"select codigo from T where form = ? order by codigo"_s, {u"FrmPrincipalCaja"_s}, {1}},
        {u"select codigo from T where form = 'año' order by codigo"_s, {}, {2}},
        {u"select codigo from T where form = ? order by codigo"_s, {u"ÁRBOL"_s}, {3}},
        {u"select codigo from T where form = 'ARBOL' order by codigo"_s, {}, {4}},
        {u"select codigo from T where form <> 'SI' and codigo > 2 order by codigo"_s, {}, {3, 4}},
        {u"select codigo from T where form in ('SI', 'año') order by codigo"_s, {}, {2, 5}},
        {u"select codigo from T where form like ? order by codigo"_s, {u"ár%"_s}, {3}},
        {u"select codigo from T where form like 'a_o' order by codigo"_s, {}, {2}},
        {u"select codigo from T where form like '%CAJA' order by codigo"_s, {}, {1}},
        {u"select codigo from T where codigo = ?"_s, {u"2"_s}, {2}},
    };
    for (const Probe& p : probes) {
        QueryResult r;
        try {
            r = c.query(p.jet, p.values);
        } catch (const DbError& e) {
            QFAIL(qPrintable(e.text() + u" in: "_s + p.jet));
        }
        QList<int> codes;
        for (qsizetype i = 0; i < r.rowCount(); ++i)
            codes.append(r.value(i, u"codigo"_s).toInt());
        QVERIFY2(codes == p.codes, qPrintable(p.jet));
    }
    // SQLite orders text by the same rule; PostgreSQL by the database's own collation.
    if (backend == Backend::SQLite) {
        const QueryResult r = c.query(u"select codigo from T where codigo in (2, 4) order by form"_s);
        QCOMPARE(r.value(0, u"codigo"_s).toInt(), 4); // "arbol" before "AÑO"
    }
    QCOMPARE(c.countRows(u"select * from T where form = ?"_s, {u"AÑO"_s}), 1);
    QCOMPARE(c.execute(u"update T set form = 'x' where form = ?"_s, {u"Si"_s}), 1);
}

// A look-up by number still uses its index on SQLite.
void TestJetTranslator::caselessKeepsIndexes()
{
    const auto testDb = TestDatabase::create(Backend::SQLite);
    Connection c;
    c.open(testDb->params());
    c.execute(u"create table T (codigo long not null primary key, form text(50) null)"_s);
    const QueryResult r
        = c.query(u"explain query plan select * from T where codigo = ? and form = ?"_s, {7, u"A"_s});
    QVERIFY(r.rowCount() > 0);
    QVERIFY2(r.value(0, u"detail"_s).toString().contains(u"USING INDEX"_s),
             qPrintable(r.value(0, u"detail"_s).toString()));
}

// SQLite orders and matches text by its case-folded form, character by
// character, whether the texts differ in their plain ASCII start or after it
// (accents, the Kelvin sign that folds to "k", a text that is the start of
// another), in a database that keeps its text as UTF-8 (ours) or as UTF-16.
void TestJetTranslator::caselessOrder_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("UTF-8") << u"UTF-8"_s;
    QTest::newRow("UTF-16") << u"UTF-16le"_s;
}

void TestJetTranslator::caselessOrder()
{
    QFETCH(QString, encoding);
    const auto testDb = TestDatabase::create(Backend::SQLite);
    Connection c;
    c.open(testDb->params());
    // Only an empty database takes another encoding.
    c.execute(u"pragma encoding = '"_s + encoding + u"'"_s);
    QCOMPARE(c.query(u"pragma encoding"_s).value(0, u"encoding"_s).toString(), encoding);
    c.execute(u"create table T (codigo long not null primary key, form text(50) null)"_s);
    const QStringList stored = {u"zeta"_s,    u"ARBOL"_s,
                                u"Árbol"_s,   u"arbol"_s,
                                u"árbol"_s,   u""_s,
                                u"a"_s,       u"A"_s,
                                u"ab"_s,      u"AB"_s,
                                u"abc"_s,     u"ka"_s,
                                u"\u212Aa"_s, u"KB"_s,
                                u"año"_s,     u"ANO"_s,
                                u"AÑO"_s,     u"caja ß"_s,
                                u"CAJA SS"_s, u"frmPrincipalCaja"_s,
                                u"Zeta"_s,    u"frmprincipalcaja2"_s};
    for (qsizetype i = 0; i < stored.size(); ++i)
        c.execute(u"insert into T values (?, ?)"_s, {i + 1, stored[i]});

    QList<int> expected;
    for (qsizetype i = 0; i < stored.size(); ++i)
        expected.append(int(i + 1));
    std::stable_sort(expected.begin(), expected.end(), [&stored](int a, int b) {
        return stored[a - 1].toCaseFolded().compare(stored[b - 1].toCaseFolded()) < 0;
    });
    const QueryResult r = c.query(u"select codigo from T order by form, codigo"_s);
    QList<int> codes;
    for (qsizetype i = 0; i < r.rowCount(); ++i)
        codes.append(r.value(i, u"codigo"_s).toInt());
    QCOMPARE(codes, expected);

    for (const QString& probe : stored) {
        const qint64 equal = std::count_if(stored.cbegin(), stored.cend(), [&probe](const QString& other) {
            return other.toCaseFolded() == probe.toCaseFolded();
        });
        QVERIFY2(c.countRows(u"select * from T where form = ?"_s, {probe}) == equal, qPrintable(probe));
    }
}

void TestJetTranslator::execute_data()
{
    TestBackends::addColumnAndRows();
}

// Every translated form runs on the real engine, through the Connection that
// sends statements (and rebuilds SQLite tables for "alter column").
void TestJetTranslator::execute()
{
    PORTALYX_FETCH_BACKEND(backend);
    const auto testDb = TestDatabase::create(backend);
    Connection c;
    c.open(testDb->params());
    auto run = [&](const QString& jet) -> QString {
        try {
            c.execute(jet, jet.contains(u'?') ? QVariantList {u"equipo"_s} : QVariantList {});
        } catch (const DbError& e) {
            return e.text() + u" in: "_s + jet;
        }
        return {};
    };
    for (const QString& jet : kSetup)
        QCOMPARE(run(jet), QString());
    for (const Case& c : cases())
        QCOMPARE(run(c.jet), QString());
}

void TestJetTranslator::semantics_data()
{
    TestBackends::addColumnAndRows();
}

// The rewrites keep what the statements mean to the suite.
void TestJetTranslator::semantics()
{
    PORTALYX_FETCH_BACKEND(backend);
    const auto testDb = TestDatabase::create(backend);
    Connection c;
    c.open(testDb->params());
    c.execute(u"create table T (codigo long not null primary key, STOCK long null, baja bit null, "
              "form text(50) null, nota memo null, fecha date null, email text(30) null)"_s);
    c.execute(u"insert into T values (1, 1234, false, 'FRMPRINCIPALSTOCK', '007', #31/12/2009#, 'a@b.c')"_s);
    c.execute(u"insert into T values (2, -5, true, 'otro', null, null, null)"_s);

    // Booleans are stored -1/0 and compared as such.
    QCOMPARE(c.countRows(u"select * from T where baja=false"_s), 1);
    QCOMPARE(c.query(u"select codigo from T where baja = true"_s).value(0, u"codigo"_s).toInt(), 2);
    QCOMPARE(c.countRows(u"select * from T where baja = -1"_s), 1);
    // Jet compares text without regard to case.
    QCOMPARE(c.countRows(u"select * from T where form like 'frmPrincipalStock'"_s), 1);
    // A memo keeps its text as written.
    QCOMPARE(c.query(u"select nota from T where codigo = 1"_s).value(0, u"nota"_s).toString(), u"007"_s);
    // Day/month/year date literals.
    QCOMPARE(c.countRows(u"select * from T where fecha = #31/12/2009#"_s), 1);
    QCOMPARE(c.countRows(u"select * from T where fecha > #1/12/2009# and fecha < #1/1/2010#"_s), 1);

    // A 4-byte integer column becomes double with its values.
    c.execute(u"Alter table T Alter Column STOCK double"_s);
    QCOMPARE(c.columnInfo(u"T"_s, u"STOCK"_s).value().isLongInteger, false);
    QCOMPARE(c.query(u"select STOCK from T where codigo = 1"_s).value(0, u"STOCK"_s).toDouble(), 1234.0);
    c.execute(u"update T set STOCK = 1.5 where codigo = 2"_s);
    QCOMPARE(c.query(u"select STOCK from T where codigo = 2"_s).value(0, u"STOCK"_s).toDouble(), 1.5);
    // A text column is widened.
    c.execute(u"Alter table T Alter Column email text(100)"_s);
    QCOMPARE(c.columnInfo(u"T"_s, u"email"_s).value().textSize, 100);
    c.execute(u"update T set email = ? where codigo = 2"_s, {QString(60, u'x')});
    QCOMPARE(c.query(u"select email from T where codigo = 1"_s).value(0, u"email"_s).toString(), u"a@b.c"_s);

    // Defaults written after the type fill existing and new rows.
    c.execute(u"alter table T add column F bit false"_s);
    c.execute(u"alter table T add column N long -1"_s);
    c.execute(u"insert into T (codigo) values (3)"_s);
    QCOMPARE(c.countRows(u"select * from T where F = 0 and N = -1"_s), 3);

    // Copy of the columns, emptied; the copy keeps the declared types and sizes.
    c.execute(u"select * Into T2 from T"_s);
    QCOMPARE(c.countRows(u"select * from T2"_s), 3);
    QCOMPARE(c.columnInfo(u"T2"_s, u"email"_s).value().textSize, 100);
    QCOMPARE(c.columnInfo(u"T2"_s, u"form"_s).value().textSize, 50);
    QCOMPARE(c.query(u"select nota from T2 where codigo = 1"_s).value(0, u"nota"_s).toString(), u"007"_s);
    if (backend == Backend::SQLite) {
        QCOMPARE(c.columnInfo(u"T2"_s, u"N"_s).value().declaredType, u"integer"_s);
        QCOMPARE(c.columnInfo(u"T2"_s, u"baja"_s).value().declaredType, u"bit"_s);
        QCOMPARE(c.columnInfo(u"T2"_s, u"codigo"_s).value().declaredType, u"long"_s);
    }
    c.execute(u"select * into [T3] from T where form = 'otro'"_s);
    QCOMPARE(c.countRows(u"select * from T3"_s), 1);
    QCOMPARE(c.columnInfo(u"T3"_s, u"form"_s).value().textSize, 50);
    c.execute(u"delete * from T2"_s);
    QCOMPARE(c.countRows(u"select codigo, STOCK, F, N from T2"_s), 0);

    // A counter numbers new rows by itself.
    c.execute(u"create table A (nombre text(10) null, id AUTOINCREMENT)"_s);
    c.execute(u"insert into A (nombre) values ('uno')"_s);
    c.execute(u"insert into A (nombre) values ('dos')"_s);
    const QueryResult ids = c.query(u"select id from A order by id"_s);
    QCOMPARE(ids.rowCount(), 2);
    QVERIFY(ids.value(0, u"id"_s).toInt() >= 1);
    QCOMPARE(ids.value(1, u"id"_s).toInt(), ids.value(0, u"id"_s).toInt() + 1);
}

QTEST_GUILESS_MAIN(TestJetTranslator)
#include "tst_jettranslator.moc"
