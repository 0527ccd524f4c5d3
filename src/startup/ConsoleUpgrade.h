#pragma once

#include "upkeep/ActualizarEstructura.h"

#include <QString>

class Connection;
class InstallationSettings;
class QTextStream;

// The schema upgrade of the technician's commands: taken in turns with the
// other workstations, a line on `salida` per step that acted or whose error
// it absorbed, and a closing line. Returns 0, or 1 with the error's text on
// `errores`. `antesDeCambiar` runs before a step changes the structure and may
// stop the upgrade (no structural change without a checked copy).
int upgradeInConsole(Connection& conexion, const QString& tipo, const InstallationSettings& ajustes,
                     QTextStream& salida, QTextStream& errores,
                     const BeforeSchemaChange& antesDeCambiar = {});
