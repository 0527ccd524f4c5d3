#pragma once

#include "upkeep/UpgradeProcedures.h"

#include <QString>

class Connection;

// The procedures of the schema upgrade on the shared connection, for one
// program type: the attribute rows and the filling of the agenda's terminals.
class UpgradeProcedureSet : public UpgradeProcedures
{
public:
    UpgradeProcedureSet(Connection& connection, QString tipoPrograma);

    void run(UpgradeProcedure procedure) override;

private:
    Connection& m_connection;
    QString m_tipoPrograma;
};
