#pragma once

#include <QString>

class InstallationSettings;
class QTextStream;
struct Platform;

// portalyx --importar-access ARCHIVO [--reemplazar]: copies the Access file
// into the shop database that the data source "Quorvex" names, a line per
// table (rows read, rows written) and a total, a progress bar for large
// tables when `output` is a terminal, then the schema upgrade. Returns the
// exit status: 0, or 1 with the error on `errors` (the shop database then
// exactly as before the import).
int importAccessCommand(const QString& file, bool replace, Platform& platform,
                        const InstallationSettings& settings, bool terminal, QTextStream& output,
                        QTextStream& errors);
