#include "upkeep/Attributes.h"

#include "common/ProgramType.h"
#include "db/Connection.h"
#include "db/QueryResult.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct AttributeRow
{
    QString form;
    QString formDesc;
    QString boton;
    QString botonDesc;
    bool administrar = true;
    AttributeMode modo = AttributeMode::Insert;
    bool probarConFormDesc = false;
    // The name that RenombrarFormulariosKMO gives to the row's form later in
    // the same start; the row counts as present under either name.
    QString formRenombrado;
};

// The name that RenombrarFormulariosKMO gives to a form, for KMO; empty otherwise.
QString nombreKMO(const QString& tipoPrograma, const QString& form)
{
    const char16_t* sufijo = programTypeInfo(tipoPrograma).ownFormsSuffix;
    return sufijo ? form + QString::fromUtf16(sufijo) : QString();
}

// The highest row number; an empty table counts as 0.
qint64 mayorCodigo(Connection& connection)
{
    const QueryResult result = connection.query(u"Select max(codigo) as cod from atributos"_s);
    if (result.isEmpty())
        return 0;
    const QVariant cod = result.value(0, u"cod"_s);
    return cod.isNull() ? 0 : cod.toLongLong();
}

// The codigo of the first row that the probe returns for a form name.
std::optional<QVariant> primeraFila(Connection& connection, const QString& form, const AttributeRow& fila)
{
    QString sql = u"Select * from Atributos where form = ? and boton = ?"_s;
    QVariantList params {form, fila.boton};
    if (fila.probarConFormDesc) {
        sql += u" and Form_Desc = ?"_s;
        params.append(fila.formDesc);
    }
    const QueryResult result = connection.query(sql, params);
    if (result.isEmpty())
        return std::nullopt;
    return result.value(0, u"codigo"_s);
}

// Adds the row numbered `codigoNuevo` when it is missing, or enables the one
// found; returns true when it added the row.
bool asegurarFila(Connection& connection, const AttributeRow& fila, qint64 codigoNuevo)
{
    std::optional<QVariant> codigo = primeraFila(connection, fila.form, fila);
    if (!codigo && !fila.formRenombrado.isEmpty())
        codigo = primeraFila(connection, fila.formRenombrado, fila);

    if (!codigo) {
        connection.execute(
            u"insert into Atributos (codigo, Form, form_desc, boton, boton_desc, Administrar) "
            u"values (?, ?, ?, ?, ?, ?)"_s,
            {codigoNuevo, fila.form, fila.formDesc, fila.boton, fila.botonDesc, fila.administrar});
        return true;
    }
    if (fila.modo == AttributeMode::Enable)
        connection.execute(u"update Atributos set Administrar = ? where codigo = ?"_s, {true, *codigo});
    return false;
}

void asegurar(Connection& connection, const AttributeRow& fila)
{
    const qint64 codigoNuevo = mayorCodigo(connection) + 1;
    asegurarFila(connection, fila, codigoNuevo);
}

} // namespace

void AsegurarAtributo(Connection& connection, const QString& form, const QString& formDesc,
                      const QString& boton, const QString& botonDesc, bool administrar, AttributeMode modo,
                      bool probarConFormDesc)
{
    asegurar(connection, {form, formDesc, boton, botonDesc, administrar, modo, probarConFormDesc, {}});
}

void AsegurarAtributoA1(Connection& connection)
{
    AsegurarAtributo(connection, u"FrmPrincipalCaja"_s, u"Caja"_s, u"cmd_cajetin"_s,
                     u"Apertura de Cajon de Monedas"_s, true, AttributeMode::Insert, false);
}

void AsegurarAtributoA2(Connection& connection)
{
    AsegurarAtributo(connection, u"frmPrincipalAgenda"_s, u"Agenda"_s, u"Command1"_s,
                     u"Recordar citas con SMS"_s, true, AttributeMode::Enable, false);
}

void AsegurarAtributoA3(Connection& connection, const QString& tipoPrograma)
{
    asegurar(connection,
             {u"frmPrincipalStock"_s, u"Stock"_s, u"lblMov"_s, u"Movimientos"_s, true, AttributeMode::Enable,
              false, nombreKMO(tipoPrograma, u"frmPrincipalStock"_s)});
}

void AsegurarAtributoA4(Connection& connection)
{
    AsegurarAtributo(connection, u"frmListados"_s, u"Listados"_s, u"cmd_Estadisticas8"_s,
                     u"Visitas X Seccion"_s, true, AttributeMode::Enable, false);
}

void AsegurarAtributoA5(Connection& connection)
{
    AsegurarAtributo(connection, u"frmListados"_s, u"Listados"_s, u"cmdCajaDiariaResumido"_s,
                     u"Caja Diaria General Resumido"_s, true, AttributeMode::Enable, false);
}

void TillAttributes(Connection& connection, const QString& tipoPrograma)
{
    const auto caja = [](const QString& boton, const QString& botonDesc) {
        return AttributeRow {u"frmCaja"_s, u"Caja KMO"_s,         boton, botonDesc,
                             true,         AttributeMode::Insert, true,  {}};
    };
    const bool tallaColor = programTypeInfo(tipoPrograma).tillReturnsOnCommand10;
    // For KMO the main form is renamed frmPrincipalKMO later in this start;
    // looking under both names keeps the promotions row from being added again
    // at every start.
    const QString principalRenombrado = nombreKMO(tipoPrograma, u"frmPrincipal"_s);
    const AttributeRow filas[] = {
        caja(u"Fecha1"_s, u"Cambiar Fecha de Venta"_s),
        caja(u"Command9"_s, u"Gastos"_s),
        caja(u"Command3"_s, u"Caja Inicial"_s),
        caja(u"cmdObservaciones"_s, u"Acceso a Opciones de Caja"_s),
        caja(u"Command6"_s, u"Observaciones de Ventas del dia"_s),
        caja(u"Command4"_s, u"Devolucion de Ventas ya cobradas (Abonos)"_s),
        caja(tallaColor ? u"Command10"_s : u"cmdDevoluciones"_s,
             u"Modificaciones de Ventas del dia de hoy"_s),
        caja(u"Command8"_s, u"Borrar venta ya cobrada"_s),
        {u"frmPrincipal"_s, u"MIRALDA  -  Version: 18.0.0"_s, u"lblPromociones"_s, u"Promociones"_s, false,
         AttributeMode::Insert, false, principalRenombrado},
    };

    qint64 codigo = mayorCodigo(connection);
    for (const AttributeRow& fila : filas) {
        if (asegurarFila(connection, fila, codigo + 1))
            ++codigo;
    }
}

void ChangeEmployee(Connection& connection, const QString& tipoPrograma)
{
    switch (programTypeInfo(tipoPrograma).changeEmployee) {
    case ChangeEmployeeAttribute::RetailTill:
        AsegurarAtributo(connection, u"frmCaja"_s, u"Caja KMO"_s, u"cmd_CambioEmpleado"_s,
                         u"Cambiar Empleado"_s, true, AttributeMode::Insert, true);
        break;
    case ChangeEmployeeAttribute::SalonTill:
        AsegurarAtributo(connection, u"FrmPrincipalCaja"_s, u"Caja"_s, u"cmd_CambioEmpleado"_s,
                         u"Cambiar Empleado"_s, true, AttributeMode::Insert, true);
        break;
    case ChangeEmployeeAttribute::None:
        break;
    }
}

void OcultarAtributosKMO(Connection& connection, const QString& tipoPrograma)
{
    if (!programTypeInfo(tipoPrograma).kmoEdition)
        return;
    static constexpr QStringView sentencias[] = {
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement over several lines
        u"update atributos set administrar=0 where form like 'frmPrincipalStock' and boton_desc like "
        u"'Consumo Interno'",
        u"update atributos set administrar=0 where form like 'frmPrincipalStock' and boton_desc like "
        u"'Devoluciones de "
        u"Consumo Interno a almacen'",
        u"update atributos set administrar=0 where form like 'frmPrincipalStock' and boton_desc like 'Baja "
        u"de "
        u"productos de Consumo Interno'",
        u"update atributos set administrar=0 where form like 'frmPrincipalStock' and boton_desc like "
        u"'Movimientos "
        u"Consumo Interno'",
        u"update atributos set administrar=0 where form like 'frmPrincipalStock' and boton_desc like "
        u"'Traspasos a "
        u"Consumo Interno'",
        u"update atributos set administrar=0 where form like 'frmPrincipalSMS'",
        u"update atributos set administrar=0 where form like 'frmConfiguracion' and boton_desc like "
        u"'Comunicaciones'",
        u"update atributos set administrar=0 where form like 'frmListados' and boton_desc like 'Devoluciones "
        u"de "
        u"Consumo Interno a Almacen'",
        u"update atributos set administrar=0 where form like 'frmListados' and boton_desc like 'Traspasos a "
        u"Consumo "
        u"Interno'",
        u"update atributos set administrar=0 where form like 'frmListados' and boton_desc like 'Baja de "
        u"Productos de "
        u"Consumo Interno'",
    };
    for (QStringView sentencia : sentencias)
        connection.execute(sentencia.toString());
}

void RenombrarFormulariosKMO(Connection& connection)
{
    struct Renaming
    {
        QStringView probe;
        QStringView update;
    };
    static constexpr Renaming renombrados[] = {
        {u"Select * from atributos where form like 'frmPrincipal'",
         u"update atributos set form = 'frmPrincipalKMO' where form like 'frmPrincipal'"},
        {u"Select * from atributos where form like 'frmPrincipalMantenimiento'",
         u"update atributos set form = 'frmPrincipalMantenimientoKMO' where form like "
         u"'frmPrincipalMantenimiento'"},
        {u"Select * from atributos where form like 'frmPrincipalStock'",
         u"update atributos set form = 'frmPrincipalStockKMO' where form like 'frmPrincipalStock'"},
    };
    for (const Renaming& r : renombrados) {
        if (connection.countRows(r.probe.toString()) > 0)
            connection.execute(r.update.toString());
    }
}

void DesactivarAtributosTipo(Connection& connection, const QString& tipoPrograma)
{
    const ProgramTypeInfo& tipo = programTypeInfo(tipoPrograma);
    if (tipo.hidesServiceAttributes) {
        static constexpr QStringView comunes[] = {
            // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement over several lines
            u"update atributos set administrar = 0 where form = 'frmBonosServicios' or form "
            u"='frmAgendaCitas' or form "
            u"= 'frmFamilias' or form = 'frmPrincipalFichaTecnica' or form = 'frmServicios'",
            u"update atributos set administrar = 0 where form = 'frmListados' and (boton = 'cmd_Ventas4' or "
            u"boton = "
            u"'Command22' or boton = 'Command23' or boton = 'cmd_AgendasAusentes' or boton = "
            u"'cmd_AgendaPendientes' "
            u"or boton = 'cmd_AgendaAnuladas' or boton = 'cmd_Ventas1' or boton = 'cmd_Generales7' or boton "
            u"= "
            u"'cmd_Generales4')",
            u"update atributos set administrar = 0 where form = 'frmPrincipalAgenda' and (boton = 'lblCaja' "
            u"or boton "
            u"= 'Command1')",
            u"update atributos set administrar = 0 where form = 'frmPrincipalSMS' and boton = 'lblCaja'",
            u"update atributos set administrar = 0 where form = 'frmPrincipalMantenimiento' and (boton = "
            u"'lbl_Servicios' or boton = 'lbl_familias')",
        };
        for (QStringView sentencia : comunes)
            connection.execute(sentencia.toString());
    }
    if (tipo.hidesSmsAndInternalUse) {
        static constexpr QStringView supermercado[] = {
            u"update atributos set administrar = 0 where form = 'frmPrincipalSMS'",
            u"update atributos set administrar = 0 where form = 'frmPrincipalStock' and (boton = 'Command18' "
            u"or boton "
            u"= 'Command22' or boton = 'Command14' or boton = 'Command8' or boton = 'lblConsumo')",
        };
        for (QStringView sentencia : supermercado)
            connection.execute(sentencia.toString());
    }
}
