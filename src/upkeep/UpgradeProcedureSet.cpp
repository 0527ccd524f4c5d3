#include "upkeep/UpgradeProcedureSet.h"

#include "upkeep/Attributes.h"
#include "upkeep/DefaultData.h"

#include <utility>

UpgradeProcedureSet::UpgradeProcedureSet(Connection& connection, ProgramType tipoPrograma)
    : m_connection(connection)
    , m_tipoPrograma(tipoPrograma)
{ }

void UpgradeProcedureSet::run(UpgradeProcedure procedure)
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
    case UpgradeProcedure::TillAttributes:
        TillAttributes(m_connection, m_tipoPrograma);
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
    case UpgradeProcedure::ChangeEmployee:
        ChangeEmployee(m_connection, m_tipoPrograma);
        return;
    case UpgradeProcedure::RenombrarFormulariosKMO:
        RenombrarFormulariosKMO(m_connection);
        return;
    }
}
