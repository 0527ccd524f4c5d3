#pragma once

#include "common/ProgramType.h"

#include <QString>

class Connection;

// Keeps the shared table Atributos (one row per form and button of the suite's
// modules, with the flag Administrar for employee access) in step with this
// version. None of these procedures absorbs errors: a missing table or a
// refused write is thrown as DbError.

// How AsegurarAtributo treats a row that is already there.
enum class AttributeMode
{
    Insert, // leave it alone
    Enable, // set its Administrar to true
};

// Ensures the row of a form's button: adds it numbered max(codigo) + 1 when the
// probe (form and boton, and form_desc when tryWithFormDesc) finds no row;
// in mode Enable sets Administrar to true on the first row found.
void AsegurarAtributo(Connection& connection, const QString& form, const QString& formDesc,
                      const QString& button, const QString& buttonDesc, bool administer, AttributeMode mode,
                      bool tryWithFormDesc);

// The rows that every program type keeps.
void AsegurarAtributoA1(Connection& connection); // FrmPrincipalCaja / cmd_cajetin, insert
void AsegurarAtributoA2(Connection& connection); // frmPrincipalAgenda / Command1, enable
// frmPrincipalStock / lblMov, enable; for KMO also found under frmPrincipalStockKMO,
// the name RenombrarFormulariosKMO gives that form, so that it is not added again.
void AsegurarAtributoA3(Connection& connection, ProgramType tipoPrograma);
void AsegurarAtributoA4(Connection& connection); // frmListados / cmd_Estadisticas8, enable
void AsegurarAtributoA5(Connection& connection); // frmListados / cmdCajaDiariaResumido, enable

// The cash-register rows of the shop types. Reads the highest number once and
// numbers the rows it adds one after another, in their order.
void TillAttributes(Connection& connection, ProgramType tipoPrograma);

// The change-employee button: on frmCaja for the retail types, on
// FrmPrincipalCaja for the salon types, nothing for the others.
void ChangeEmployee(Connection& connection, ProgramType tipoPrograma);

// KMO only: leaves the internal-consumption, SMS and communications buttons out
// of access administration.
void OcultarAtributosKMO(Connection& connection, ProgramType tipoPrograma);

// Gives the main, maintenance and stock forms their KMO names. Called for KMO.
void RenombrarFormulariosKMO(Connection& connection);

// Leaves out of access administration the buttons that a shop type does not use
// (agenda, services, SMS, ...). Run by the start-up after the settings are loaded.
void DesactivarAtributosTipo(Connection& connection, ProgramType tipoPrograma);
