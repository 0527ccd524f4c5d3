#pragma once

#include "common/ProgramType.h"
#include "upkeep/ActualizarEstructura.h"

#include <QString>

class Connection;
class Error;
class InstallationSettings;
class QTextStream;

// The schema upgrade of the technician's commands: taken in turns with the
// other workstations, a line on `output` per step that acted or whose error
// it absorbed, and a closing line. Returns 0, or 1 with the error's text on
// `errors`. `beforeChange` runs before a step changes the structure and may
// stop the upgrade (no structural change without a checked copy).
int upgradeInConsole(Connection& conn, ProgramType type, const InstallationSettings& settings,
                     QTextStream& output, QTextStream& errors, const BeforeSchemaChange& beforeChange = {});

// An error as the technician's commands print it: the Spanish sentence, then
// the driver's own text on a line of its own ("Detalle técnico: ...").
QString consoleText(const Error& error);
