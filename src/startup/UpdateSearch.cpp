#include "startup/UpdateSearch.h"

#include "common/RunState.h"
#include "components/ModuleLauncher.h"
#include "db/Connection.h"

using namespace Qt::StringLiterals;

namespace {

// The values bound to "indice = ? and datoa = ?" of this computer's consent rows.
QVariantList consentKey(const RunState& state)
{
    return {u"ActivadoBuscarActualizaciones"_s, updateConsentValue(state)};
}

} // namespace

QString updateConsentValue(const RunState& state)
{
    return state.IdentificadorTerminal + state.CodigoEquipo;
}

bool LeerBusquedaActualizaciones(Connection& conn, const RunState& state)
{
    return conn.countRows(u"Select datoa from Relaciones_Fijas where indice = ? and datoa = ?"_s,
                          consentKey(state))
        > 0;
}

void insertUpdateConsent(Connection& conn, const RunState& state)
{
    conn.execute(u"insert into relaciones_fijas (indice, datoa) values (?, ?)"_s, consentKey(state));
}

void deleteUpdateConsent(Connection& conn, const RunState& state)
{
    conn.execute(u"delete * from relaciones_fijas where indice = ? and datoa = ?"_s, consentKey(state));
}

void changeUpdateSearch(Connection& conn, RunStateOwner& run, bool activate)
{
    if (activate)
        insertUpdateConsent(conn, run.state());
    else
        deleteUpdateConsent(conn, run.state());
    run.setUpdateSearch(activate);
}

void acceptUpdateSearch(Connection& conn, RunStateOwner& run, ModuleLauncher& launcher)
{
    if (run.state().BuscarActualizacionesActivo)
        return;
    insertUpdateConsent(conn, run.state());
    // A missing update search is reported; the consent is kept all the same.
    launcher.StartFromMenu(u"modBuscaVersiones.exe"_s, u"Buscar Actualizacion"_s, conn);
    run.setUpdateSearch(true);
}
