#pragma once

#include "common/ProgramType.h"
#include "upkeep/UpgradeProcedures.h"
#include "upkeep/UpgradeStep.h"

#include <QString>

#include <functional>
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

// Told of each step that acted: a schema step whose main statement succeeded,
// or a procedure step that ran.
using UpgradeObserver = std::function<void(const UpgradeStep&)>;
// Called before each schema step that is about to change the database (its
// probe found work to do), before anything of that step is sent.
using BeforeSchemaChange = std::function<void()>;

// Brings the shop database up to date with the upgrade catalogue, on the
// start-up's connection and for the program type of this build. Each schema
// step absorbs its own database errors and the upgrade goes on; errors of the
// procedures and of ComprobacionQuintrelActiva end it (thrown to the caller),
// and so does a step that fails because of the machine (DbError::machineCause:
// a full disk, a lost connection), with an Error in Spanish: no later step
// runs, and the next start goes on from that step. `beforeSchemaChange` may
// throw to stop the upgrade before a step changes anything.
// Returns the errors that the steps absorbed, for diagnosis.
std::vector<UpgradeStepError> ActualizarEstructura(Connection& connection, ProgramType tipoPrograma,
                                                   UpgradeProcedures& procedures,
                                                   const UpgradeObserver& observer = {},
                                                   const BeforeSchemaChange& beforeSchemaChange = {});

// Runs the given steps in order, as ActualizarEstructura runs the catalogue.
std::vector<UpgradeStepError> runUpgradeSteps(Connection& connection, ProgramType tipoPrograma,
                                              UpgradeProcedures& procedures,
                                              std::span<const UpgradeStep> steps,
                                              const UpgradeObserver& observer = {},
                                              const BeforeSchemaChange& beforeSchemaChange = {});

// The numbers of the schema steps of the catalogue that would act now for
// this program type. Only probes are sent: nothing is written. Procedure steps
// run at every start and are not listed.
std::vector<int> pendingSteps(Connection& connection, ProgramType tipoPrograma);
