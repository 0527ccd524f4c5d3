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
    QString button;
    QString buttonDesc;
    bool administer = true;
    AttributeMode mode = AttributeMode::Insert;
    bool tryWithFormDesc = false;
    // The name that RenombrarFormulariosKMO gives to the row's form later in
    // the same start; the row counts as present under either name.
    QString formRenamed;
};

// The name that RenombrarFormulariosKMO gives to a form, for KMO; empty otherwise.
QString nameKMO(ProgramType tipoPrograma, const QString& form)
{
    const char16_t* suffix = tipoPrograma.info().ownFormsSuffix;
    return suffix ? form + QString::fromUtf16(suffix) : QString();
}

// The highest row number; an empty table counts as 0.
qint64 highestCode(Connection& connection)
{
    const QueryResult result = connection.query(u"Select max(codigo) as cod from atributos"_s);
    if (result.isEmpty())
        return 0;
    const QVariant cod = result.value(0, u"cod"_s);
    return cod.isNull() ? 0 : cod.toLongLong();
}

// The codigo of the first row that the probe returns for a form name.
std::optional<QVariant> firstRow(Connection& connection, const QString& form, const AttributeRow& row)
{
    QString sql = u"Select * from Atributos where form = ? and boton = ?"_s;
    QVariantList params {form, row.button};
    if (row.tryWithFormDesc) {
        sql += u" and Form_Desc = ?"_s;
        params.append(row.formDesc);
    }
    const QueryResult result = connection.query(sql, params);
    if (result.isEmpty())
        return std::nullopt;
    return result.value(0, u"codigo"_s);
}

// Adds the row numbered `newCode` when it is missing, or enables the one
// found; returns true when it added the row.
bool ensureRow(Connection& connection, const AttributeRow& row, qint64 newCode)
{
    std::optional<QVariant> code = firstRow(connection, row.form, row);
    if (!code && !row.formRenamed.isEmpty())
        code = firstRow(connection, row.formRenamed, row);

    if (!code) {
        connection.execute(u"insert into Atributos (codigo, Form, form_desc, boton, boton_desc, Administrar) "
                           u"values (?, ?, ?, ?, ?, ?)"_s,
                           {newCode, row.form, row.formDesc, row.button, row.buttonDesc, row.administer});
        return true;
    }
    if (row.mode == AttributeMode::Enable)
        connection.execute(u"update Atributos set Administrar = ? where codigo = ?"_s, {true, *code});
    return false;
}

void ensure(Connection& connection, const AttributeRow& row)
{
    const qint64 newCode = highestCode(connection) + 1;
    ensureRow(connection, row, newCode);
}

} // namespace

void AsegurarAtributo(Connection& connection, const QString& form, const QString& formDesc,
                      const QString& button, const QString& buttonDesc, bool administer, AttributeMode mode,
                      bool tryWithFormDesc)
{
    ensure(connection, {form, formDesc, button, buttonDesc, administer, mode, tryWithFormDesc, {}});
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

void AsegurarAtributoA3(Connection& connection, ProgramType tipoPrograma)
{
    ensure(connection,
           {u"frmPrincipalStock"_s, u"Stock"_s, u"lblMov"_s, u"Movimientos"_s, true, AttributeMode::Enable,
            false, nameKMO(tipoPrograma, u"frmPrincipalStock"_s)});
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

void TillAttributes(Connection& connection, ProgramType tipoPrograma)
{
    const auto box = [](const QString& button, const QString& buttonDesc) {
        return AttributeRow {u"frmCaja"_s, u"Caja KMO"_s,         button, buttonDesc,
                             true,         AttributeMode::Insert, true,   {}};
    };
    const bool tallaColor = tipoPrograma.info().tillReturnsOnCommand10;
    // For KMO the main form is renamed frmPrincipalKMO later in this start;
    // looking under both names keeps the promotions row from being added again
    // at every start.
    const QString mainRenamed = nameKMO(tipoPrograma, u"frmPrincipal"_s);
    const AttributeRow rows[] = {
        box(u"Fecha1"_s, u"Cambiar Fecha de Venta"_s),
        box(u"Command9"_s, u"Gastos"_s),
        box(u"Command3"_s, u"Caja Inicial"_s),
        box(u"cmdObservaciones"_s, u"Acceso a Opciones de Caja"_s),
        box(u"Command6"_s, u"Observaciones de Ventas del dia"_s),
        box(u"Command4"_s, u"Devolucion de Ventas ya cobradas (Abonos)"_s),
        box(tallaColor ? u"Command10"_s : u"cmdDevoluciones"_s, u"Modificaciones de Ventas del dia de hoy"_s),
        box(u"Command8"_s, u"Borrar venta ya cobrada"_s),
        {u"frmPrincipal"_s, u"MIRALDA  -  Version: 18.0.0"_s, u"lblPromociones"_s, u"Promociones"_s, false,
         AttributeMode::Insert, false, mainRenamed},
    };

    qint64 code = highestCode(connection);
    for (const AttributeRow& row : rows) {
        if (ensureRow(connection, row, code + 1))
            ++code;
    }
}

void ChangeEmployee(Connection& connection, ProgramType tipoPrograma)
{
    switch (tipoPrograma.info().changeEmployee) {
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

void OcultarAtributosKMO(Connection& connection, ProgramType tipoPrograma)
{
    if (!tipoPrograma.info().kmoEdition)
        return;
    static constexpr QStringView statements[] = {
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
    for (QStringView statement : statements)
        connection.execute(statement.toString());
}

void RenombrarFormulariosKMO(Connection& connection)
{
    struct Renaming
    {
        QStringView probe;
        QStringView update;
    };
    static constexpr Renaming renamed[] = {
        {u"Select * from atributos where form like 'frmPrincipal'",
         u"update atributos set form = 'frmPrincipalKMO' where form like 'frmPrincipal'"},
        {u"Select * from atributos where form like 'frmPrincipalMantenimiento'",
         u"update atributos set form = 'frmPrincipalMantenimientoKMO' where form like "
         u"'frmPrincipalMantenimiento'"},
        {u"Select * from atributos where form like 'frmPrincipalStock'",
         u"update atributos set form = 'frmPrincipalStockKMO' where form like 'frmPrincipalStock'"},
    };
    for (const Renaming& r : renamed) {
        if (connection.countRows(r.probe.toString()) > 0)
            connection.execute(r.update.toString());
    }
}

void DesactivarAtributosTipo(Connection& connection, ProgramType tipoPrograma)
{
    const ProgramTypeInfo& type = tipoPrograma.info();
    if (type.hidesServiceAttributes) {
        static constexpr QStringView common[] = {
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
        for (QStringView statement : common)
            connection.execute(statement.toString());
    }
    if (type.hidesSmsAndInternalUse) {
        static constexpr QStringView supermercado[] = {
            u"update atributos set administrar = 0 where form = 'frmPrincipalSMS'",
            u"update atributos set administrar = 0 where form = 'frmPrincipalStock' and (boton = 'Command18' "
            u"or boton "
            u"= 'Command22' or boton = 'Command14' or boton = 'Command8' or boton = 'lblConsumo')",
        };
        for (QStringView statement : supermercado)
            connection.execute(statement.toString());
    }
}
