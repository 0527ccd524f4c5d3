#pragma once

#include "upkeep/UpgradeProcedures.h"
#include "upkeep/UpgradeStep.h"

#include <QString>
#include <span>
#include <vector>

class Connection;

// A database error that a step absorbed: the upgrade went on, and the step is
// tried again at the next start.
struct UpgradeStepError
{
    int step = 0;
    QString text;
};

// True when relaciones_fijas holds exactly one 'Comprobacion_Quintrel' row
// with datoa 'SI'. Errors (a missing table) are thrown.
bool ComprobacionQuintrelActiva(Connection& connection);

// Brings the shop database up to date with the upgrade catalogue, on the
// start-up's connection and for the program type of this build. Each schema
// step absorbs its own database errors and the upgrade goes on; errors of the
// procedures and of ComprobacionQuintrelActiva end it (thrown to the caller).
// Returns the errors that the steps absorbed, for diagnosis.
std::vector<UpgradeStepError> ActualizarEstructura(Connection& connection, const QString& tipoPrograma,
                                                   UpgradeProcedures& procedures);

// Runs the given steps in order, as ActualizarEstructura runs the catalogue.
std::vector<UpgradeStepError> runUpgradeSteps(Connection& connection, const QString& tipoPrograma,
                                              UpgradeProcedures& procedures,
                                              std::span<const UpgradeStep> steps);
