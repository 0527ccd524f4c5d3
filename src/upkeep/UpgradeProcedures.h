#pragma once

// The procedures that the schema upgrade calls at fixed places between its
// schema steps, in catalogue order. They are implemented by the attribute
// seeding and the default data seeding; the upgrade reaches them only through
// UpgradeProcedures, so tests can pass a recording fake.
enum class UpgradeProcedure
{
    AsegurarAtributoA1, // FrmPrincipalCaja / cmd_cajetin
    AsegurarAtributoA2, // frmPrincipalAgenda / Command1
    AsegurarAtributoA3, // frmPrincipalStock / lblMov
    AsegurarAtributoA4, // frmListados / cmd_Estadisticas8
    TillAttributes, // the cash-register rows B1 to B9
    AsegurarAtributoA5, // frmListados / cmdCajaDiariaResumido
    OcultarAtributosKMO,
    CargarAgendaTerminales, // fills Agenda_Terminal_Empleados right after it was created
    ChangeEmployee, // the change-employee row C1 or C2, chosen by program type
    RenombrarFormulariosKMO,
};

// Runs one procedure on the shared connection for the program type that the
// implementation was given. Errors are thrown as they come (DbError for the
// database's own); the upgrade decides which ones it absorbs.
class UpgradeProcedures
{
public:
    virtual ~UpgradeProcedures() = default;
    virtual void run(UpgradeProcedure procedure) = 0;
};
