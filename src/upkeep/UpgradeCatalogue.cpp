#include "upkeep/UpgradeCatalogue.h"

#include <iterator>

namespace {

// The groups of program types that select steps (the type table says which
// types are in each).
constexpr UpgradeGroup shopTypes = UpgradeGroup::Retail;
constexpr UpgradeGroup shopTypesWithoutSizes = UpgradeGroup::RetailWithoutSizes;
constexpr UpgradeGroup sizeColourTypes = UpgradeGroup::SizesColours;
constexpr UpgradeGroup sizesAndShoesTypes = UpgradeGroup::SizesAndShoes;
constexpr UpgradeGroup kmoTypes = UpgradeGroup::KmoForms;
constexpr UpgradeGroup salonTypes = UpgradeGroup::Salon;
constexpr UpgradeGroup voucherPaymentTypes = UpgradeGroup::VoucherPayment;

// Builders of the step records, so that each catalogue row reads as its kind.
constexpr UpgradeStep schemaStep(StepKind kind, int number, QStringView probe, QStringView action,
                                 QStringView followUp = {})
{
    UpgradeStep step;
    step.number = number;
    step.kind = kind;
    step.probe = probe;
    step.statements = {action, followUp};
    return step;
}

constexpr UpgradeStep columnStep(int number, QStringView probe, QStringView action, QStringView followUp = {})
{
    return schemaStep(StepKind::Column, number, probe, action, followUp);
}

constexpr UpgradeStep tableStep(int number, QStringView probe, QStringView action, QStringView followUp = {})
{
    return schemaStep(StepKind::Table, number, probe, action, followUp);
}

constexpr UpgradeStep rowStep(int number, QStringView probe, QStringView action)
{
    return schemaStep(StepKind::Row, number, probe, action);
}

constexpr UpgradeStep typeStep(int number, QStringView probe, QStringView field, QStringView action)
{
    UpgradeStep step = schemaStep(StepKind::Type, number, probe, action);
    step.field = field;
    return step;
}

constexpr UpgradeStep sizeStep(int number, QStringView probe, QStringView field, int size, QStringView action)
{
    UpgradeStep step = schemaStep(StepKind::Size, number, probe, action);
    step.field = field;
    step.size = size;
    return step;
}

constexpr UpgradeStep procedureStep(int number, UpgradeProcedure procedure)
{
    UpgradeStep step;
    step.number = number;
    step.kind = StepKind::Procedure;
    step.procedure = procedure;
    return step;
}

constexpr UpgradeStep thenProcedure(UpgradeStep step, UpgradeProcedure procedure)
{
    step.procedure = procedure;
    return step;
}

constexpr UpgradeStep onlyFor(UpgradeGroup programTypes, UpgradeStep step)
{
    step.condition = StepCondition::ProgramTypes;
    step.typeGroup = programTypes;
    return step;
}

constexpr UpgradeStep ifQuintrel(UpgradeStep step)
{
    step.condition = StepCondition::QuintrelCheck;
    return step;
}

// clang-format off
constexpr UpgradeStep catalogue[] = {
    columnStep(1, u"Select QuitarPUnitarioTicket from Opciones", u"alter table Opciones add column QuitarPUnitarioTicket bit null", u"update Opciones set QuitarPUnitarioTicket = 0"),
    columnStep(2, u"Select importe from ventas_compartidas_temp", u"alter table ventas_compartidas_temp add column importe double null"),
    columnStep(3, u"Select importe from ventas_compartidas", u"alter table ventas_compartidas add column importe double null"),
    columnStep(4, u"Select numCaracteres from Impresoras", u"alter table Impresoras add column numCaracteres int null"),
    tableStep(5, u"Select cliente,codigo,fecha,foto,ruta from detsegfotografico", u"create table detsegfotografico( cliente text(80) null, codigo long null, fecha date null, foto text(50) null, ruta memo null)"),
    columnStep(6, u"Select Num_Albaran from Cabecera_Factura_Temp", u"alter table Cabecera_Factura_Temp add column Num_Albaran long null"),
    columnStep(7, u"Select FechaVenta from VentasDevolucion", u"alter table VentasDevolucion add column FechaVenta date null"),
    rowStep(8, u"Select * from descripcionincidencias where codigo = 35", u"insert into descripcionincidencias values (35,'Se ha eliminado una venta cobrada')"),
    onlyFor(shopTypes, columnStep(9, u"Select Num_Factura_Aplicado from VALES_DESCUENTO", u"alter table VALES_DESCUENTO add column Num_Factura_Aplicado long null")),
    rowStep(10, u"Select * from Banderas where nombre='Portugal'", u"insert into banderas values ('Portugal.gif','Portugal',351)"),
    rowStep(11, u"Select * from Banderas where nombre='Rep. Checa'", u"insert into banderas values ('checa.gif','Rep. Checa',420)"),
    rowStep(12, u"Select * from Banderas where nombre='Alemania'", u"insert into banderas values ('alemania.gif','Alemania',49)"),
    columnStep(13, u"Select codEmpleado from formatoreducido", u"alter table formatoreducido add column codEmpleado long null"),
    onlyFor(sizeColourTypes, tableStep(14, u"Select * from ventasAbonos", u"CREATE table VentasAbonos(NumeroFacturaReal long null, NumeroFacturaTemporal long null, Importe double null, tienda text(50) null, FechaVenta date null)")),
    onlyFor(shopTypesWithoutSizes, typeStep(15, u"Select STOCK from PRODUCTOS", u"stock", u"Alter table PRODUCTOS Alter Column STOCK double")),
    onlyFor(shopTypesWithoutSizes, typeStep(16, u"Select Entrada from PRODUCTOS", u"Entrada", u"Alter table PRODUCTOS Alter Column Entrada double")),
    onlyFor(shopTypesWithoutSizes, typeStep(17, u"Select Salida from PRODUCTOS", u"Salida", u"Alter table PRODUCTOS Alter Column Salida double")),
    procedureStep(18, UpgradeProcedure::AsegurarAtributoA1),
    procedureStep(19, UpgradeProcedure::AsegurarAtributoA2),
    procedureStep(20, UpgradeProcedure::AsegurarAtributoA3),
    procedureStep(21, UpgradeProcedure::AsegurarAtributoA4),
    tableStep(22, u"Select nombreArchivo,fecha,hora from Archivos_Tiendas_Procesados", u"create table Archivos_Tiendas_Procesados( nombreArchivo text(250) null, fecha date null, hora date null)"),
    tableStep(23, u"Select Num_Factura,cod_pack,fecha_consumo,cod_servicio,consumido,consumido_temp,tienda from detalle_Ventas_Pack_Servicios", u"create table detalle_Ventas_Pack_Servicios( Num_Factura long null, cod_pack long null,fecha_consumo date null, cod_servicio long null,consumido bit null,consumido_temp bit null,tienda text(50) null)"),
    tableStep(24, u"Select Num_Factura,cod_pack,Estado,tienda,codCliente from Cabecera_Ventas_Pack_Servicios", u"create table Cabecera_Ventas_Pack_Servicios( Num_Factura long null, cod_pack long null,Estado bit null, codCliente long null, tienda text(50) null)"),
    columnStep(25, u"Select codCliente from cabecera_Ventas_pak_spa", u"alter table cabecera_Ventas_pak_spa add column codCliente long null"),
    columnStep(26, u"Select ModoVenta from Productos", u"alter table Productos add column ModoVenta int null", u"update productos set ModoVenta = 0"),
    rowStep(27, u"Select * from descripcionIncidencias where codigo = 36", u"insert into descripcionincidencias (codigo,Descripcion) values (36,'Se ha realizado una venta con fecha cambiada')"),
    rowStep(28, u"Select * from descripcionIncidencias where codigo = 37", u"insert into descripcionincidencias (codigo,Descripcion) values (37,'Se ha eliminado una observacion de cliente')"),
    rowStep(29, u"Select * from descripcionIncidencias where codigo = 38", u"insert into descripcionincidencias (codigo,Descripcion) values (38,'Se ha modificado una observacion de cliente')"),
    rowStep(30, u"Select * from descripcionincidencias where codigo = 40", u"insert into descripcionincidencias values (40,'El empleado ha realizado una venta cambiando la fecha')"),
    onlyFor(sizesAndShoesTypes, rowStep(31, u"Select * from descripcionincidencias where codigo = 45", u"insert into descripcionincidencias values (45,'El empleado ha realizado una venta cambiando la fecha')")),
    columnStep(32, u"Select NumObservacion from obserClientes", u"alter table obserClientes add column NumObservacion long null"),
    onlyFor(shopTypesWithoutSizes, columnStep(33, u"Select Orden from Detalle_factura_temp", u"alter table Detalle_factura_temp add column Orden int null")),
    onlyFor(shopTypesWithoutSizes, columnStep(34, u"Select Orden from Detalle_factura", u"alter table Detalle_factura add column Orden int null")),
    onlyFor(shopTypesWithoutSizes, columnStep(35, u"Select Orden from Detalle_abono", u"alter table Detalle_abono add column Orden int null")),
    sizeStep(36, u"Select email from clientes", u"email", 30, u"Alter table clientes Alter Column email text(100)"),
    onlyFor(shopTypes, procedureStep(37, UpgradeProcedure::TillAttributes)),
    columnStep(38, u"Select indice from detalle_factura_temp", u"alter table Detalle_factura_temp add column indice int null"),
    procedureStep(39, UpgradeProcedure::AsegurarAtributoA5),
    procedureStep(40, UpgradeProcedure::OcultarAtributosKMO),
    columnStep(41, u"Select terminal from detalle_pago", u"alter table detalle_pago add column terminal text(50)"),
    rowStep(42, u"Select * from descripcionincidencias where codigo = 39", u"insert into descripcionincidencias values (39,'Se ha modificado una venta cobrada')"),
    tableStep(43, u"Select Nombre,Estado from Semaforos", u"create table Semaforos(  Nombre text(50) null,  Estado text(50) null)"),
    thenProcedure(tableStep(44, u"Select terminal,empleado,posicion from Agenda_Terminal_Empleados", u"create table Agenda_Terminal_Empleados(  terminal long null,  empleado long null,  posicion int null,  tienda text(50) null)"), UpgradeProcedure::CargarAgendaTerminales),
    procedureStep(45, UpgradeProcedure::ChangeEmployee),
    onlyFor(kmoTypes, procedureStep(46, UpgradeProcedure::RenombrarFormulariosKMO)),
    columnStep(47, u"Select Terminal_Activo from Cabecera_Factura_Temp", u"alter table Cabecera_Factura_Temp add column Terminal_Activo text(50)"),
    ifQuintrel(tableStep(48, u"Select * from EnvCF1", u"select * Into EnvCF1 from Cabecera_Factura", u"delete * from EnvCF1")),
    ifQuintrel(tableStep(49, u"Select * from IdioDF1", u"select * Into IdioDF1 from Detalle_Factura", u"delete * from IdioDF1")),
    ifQuintrel(tableStep(50, u"Select nro_Factura,nro_detalles, id from AperturaVeri", u"create table AperturaVeri(  nro_Factura long null,  nro_detalles int null,  id AUTOINCREMENT)")),
    ifQuintrel(tableStep(51, u"Select * from EnvCF1_PeruChile", u"select * Into EnvCF1_PeruChile from Cabecera_Factura_1", u"delete * from EnvCF1_PeruChile")),
    ifQuintrel(tableStep(52, u"Select * from IdioDF1_PeruChile", u"select * Into IdioDF1_PeruChile from Detalle_Factura_1", u"delete * from IdioDF1_PeruChile")),
    ifQuintrel(tableStep(53, u"Select nro_Factura,nro_detalles, id from AperturaVeri_PeruChile", u"create table AperturaVeri_PeruChile(  nro_Factura long null,  nro_detalles int null,  id AUTOINCREMENT)")),
    onlyFor(salonTypes, tableStep(54, u"Select * from Cabecera_Factura_1", u"select * Into Cabecera_Factura_1 from Cabecera_Factura", u"delete * from Cabecera_Factura_1")),
    onlyFor(salonTypes, tableStep(55, u"Select * from Detalle_Factura_1", u"select * Into Detalle_Factura_1 from Detalle_Factura", u"delete * from Detalle_Factura_1")),
    onlyFor(salonTypes, tableStep(56, u"Select * from VENTAS_COMPARTIDAS_1", u"select * Into VENTAS_COMPARTIDAS_1 from VENTAS_COMPARTIDAS", u"delete * from VENTAS_COMPARTIDAS_1")),
    onlyFor(salonTypes, columnStep(57, u"Select FacturaPeruChile from VentasDevolucion", u"alter table VentasDevolucion add column FacturaPeruChile bit false")),
    onlyFor(salonTypes, columnStep(58, u"Select FacturaPeruChile from Cabecera_Pago", u"alter table Cabecera_Pago add column FacturaPeruChile bit false")),
    onlyFor(salonTypes, columnStep(59, u"Select FacturaPeruChile from Cabecera_Bonos", u"alter table Cabecera_Bonos add column FacturaPeruChile bit false")),
    onlyFor(salonTypes, columnStep(60, u"Select FacturaPeruChile from Cabecera_Abono", u"alter table Cabecera_Abono add column FacturaPeruChile bit false")),
    onlyFor(salonTypes, columnStep(61, u"Select NumFactOrigenPeruChile from Cabecera_Factura_Anulaciones", u"alter table Cabecera_Factura_Anulaciones add column NumFactOrigenPeruChile long -1")),
    columnStep(62, u"Select NumFactOrigen from Cabecera_Factura_Anulaciones", u"alter table Cabecera_Factura_Anulaciones add column NumFactOrigen long -1"),
    columnStep(63, u"Select fechaBorrado from Cabecera_Factura_Anulaciones", u"alter table Cabecera_Factura_Anulaciones add column fechaBorrado date null"),
    onlyFor(voucherPaymentTypes, columnStep(64, u"Select PagoValeDescuento from Cabecera_Factura", u"alter table Cabecera_Factura add column PagoValeDescuento double NULL", u"update Cabecera_Factura set PagoValeDescuento = 0")),
    onlyFor(voucherPaymentTypes, rowStep(65, u"Select * from FormaPago where codigo = -1", u"insert into formapago (codigo,nombre) values (-1, 'Vale Descuento')")),
    columnStep(66, u"Select PagoDinDeposito from Cabecera_Factura", u"alter table Cabecera_Factura add column PagoDinDeposito double NULL", u"update Cabecera_Factura set PagoDinDeposito = 0"),
    onlyFor(salonTypes, columnStep(67, u"Select PagoDinDeposito from Cabecera_Factura_1", u"alter table Cabecera_Factura_1 add column PagoDinDeposito double NULL", u"update Cabecera_Factura_1 set PagoDinDeposito = 0")),
};
// clang-format on

constexpr bool numberedInOrder()
{
    for (std::size_t i = 0; i < std::size(catalogue); ++i) {
        if (catalogue[i].number != static_cast<int>(i) + 1)
            return false;
    }
    return true;
}
static_assert(std::size(catalogue) == 67 && numberedInOrder());

} // namespace

std::span<const UpgradeStep> upgradeCatalogue()
{
    return catalogue;
}

bool selectsProgramType(const UpgradeStep& step, ProgramType programType)
{
    return step.condition == StepCondition::ProgramTypes
        && inUpgradeGroup(programType.info(), step.typeGroup);
}
