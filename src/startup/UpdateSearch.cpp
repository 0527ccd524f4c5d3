#include "startup/UpdateSearch.h"

#include "common/RunState.h"
#include "components/ModuleLauncher.h"
#include "db/Connection.h"

using namespace Qt::StringLiterals;

namespace {

// The values bound to "indice = ? and datoa = ?" of this computer's consent rows.
QVariantList claveConsentimiento(const RunState& estado)
{
    return {u"ActivadoBuscarActualizaciones"_s, updateConsentValue(estado)};
}

} // namespace

QString updateConsentValue(const RunState& estado)
{
    return estado.IdentificadorTerminal + estado.CodigoEquipo;
}

bool LeerBusquedaActualizaciones(Connection& conexion, const RunState& estado)
{
    return conexion.countRows(u"Select datoa from Relaciones_Fijas where indice = ? and datoa = ?"_s,
                              claveConsentimiento(estado))
        > 0;
}

void insertUpdateConsent(Connection& conexion, const RunState& estado)
{
    conexion.execute(u"insert into relaciones_fijas (indice, datoa) values (?, ?)"_s,
                     claveConsentimiento(estado));
}

void deleteUpdateConsent(Connection& conexion, const RunState& estado)
{
    conexion.execute(u"delete * from relaciones_fijas where indice = ? and datoa = ?"_s,
                     claveConsentimiento(estado));
}

void changeUpdateSearch(Connection& conexion, RunState& estado, bool activar)
{
    if (activar)
        insertUpdateConsent(conexion, estado);
    else
        deleteUpdateConsent(conexion, estado);
    estado.BuscarActualizacionesActivo = activar;
}

void acceptUpdateSearch(Connection& conexion, RunState& estado, ModuleLauncher& lanzador)
{
    if (estado.BuscarActualizacionesActivo)
        return;
    insertUpdateConsent(conexion, estado);
    // A missing update search is reported; the consent is kept all the same.
    lanzador.StartFromMenu(u"modBuscaVersiones.exe"_s, u"Buscar Actualizacion"_s, conexion);
    estado.BuscarActualizacionesActivo = true;
}
