#include "upkeep/ProcedimientosActualizacion.h"

#include "upkeep/Atributos.h"
#include "upkeep/DatosPorDefecto.h"

#include <utility>

ProcedimientosActualizacion::ProcedimientosActualizacion(Connection& connection, QString tipoPrograma)
    : m_connection(connection)
    , m_tipoPrograma(std::move(tipoPrograma))
{ }

void ProcedimientosActualizacion::run(UpgradeProcedure procedure)
{
    switch (procedure) {
    case UpgradeProcedure::AsegurarAtributoA1:
        AsegurarAtributoA1(m_connection);
        return;
    case UpgradeProcedure::AsegurarAtributoA2:
        AsegurarAtributoA2(m_connection);
        return;
    case UpgradeProcedure::AsegurarAtributoA3:
        AsegurarAtributoA3(m_connection, m_tipoPrograma);
        return;
    case UpgradeProcedure::AsegurarAtributoA4:
        AsegurarAtributoA4(m_connection);
        return;
    case UpgradeProcedure::AtributosCaja:
        AtributosCaja(m_connection, m_tipoPrograma);
        return;
    case UpgradeProcedure::AsegurarAtributoA5:
        AsegurarAtributoA5(m_connection);
        return;
    case UpgradeProcedure::OcultarAtributosKMO:
        OcultarAtributosKMO(m_connection, m_tipoPrograma);
        return;
    case UpgradeProcedure::CargarAgendaTerminales:
        CargarAgendaTerminales(m_connection);
        return;
    case UpgradeProcedure::AtributoCambioEmpleado:
        AtributoCambioEmpleado(m_connection, m_tipoPrograma);
        return;
    case UpgradeProcedure::RenombrarFormulariosKMO:
        RenombrarFormulariosKMO(m_connection);
        return;
    }
}
