#pragma once

#include <QString>

class Connection;
class ModuleLauncher;
class RunStateOwner;
struct RunState;

// The consent of this computer to automatic update searches: while at least
// one row of relaciones_fijas with indice 'ActivadoBuscarActualizaciones' and
// datoa = IdentificadorTerminal + CodigoEquipo exists. Every statement binds
// the identity texts; every failure throws DbError.

// The datoa of this computer's consent rows: the two identity texts joined.
QString updateConsentValue(const RunState& state);

// True when this computer has at least one consent row.
bool LeerBusquedaActualizaciones(Connection& conn, const RunState& state);

// Adds one consent row for this computer (a row already there is not checked for).
void insertUpdateConsent(Connection& conn, const RunState& state);
// Removes every consent row of this computer, duplicates included.
void deleteUpdateConsent(Connection& conn, const RunState& state);

// The user switched the consent on or off: adds or removes the rows and sets
// BuscarActualizacionesActivo.
void changeUpdateSearch(Connection& conn, RunStateOwner& run, bool activate);

// "Aceptar Actualizaciones Automaticas": when the consent is off, records it,
// starts the update search "modBuscaVersiones.exe" and sets
// BuscarActualizacionesActivo; when it is on, does nothing.
void acceptUpdateSearch(Connection& conn, RunStateOwner& run, ModuleLauncher& launcher);
