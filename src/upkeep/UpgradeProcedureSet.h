#pragma once

#include "common/ProgramType.h"
#include "upkeep/UpgradeProcedures.h"

#include <QString>

class Connection;

// The procedures of the schema upgrade on the shared connection, for one
// program type: the attribute rows and the filling of the agenda's terminals.
class UpgradeProcedureSet : public UpgradeProcedures
{
public:
    UpgradeProcedureSet(Connection& connection, ProgramType tipoPrograma);

    void run(UpgradeProcedure procedure) override;

private:
    Connection& m_connection;
    ProgramType m_tipoPrograma;
};
