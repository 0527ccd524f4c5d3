#pragma once

#include <QString>

class DataConnector;
class InstallationSettings;
class QTextStream;
struct Platform;

// --copias [--comprobar]: every copy of the shop the program can find (beside
// a SQLite database, in the data folder's fotos/, in the outside folder), one
// line each: place, day, date and time written, size, engine, whether it is
// one of the program's copies and, with `check`, whether it is good (read
// whole). Also whether the outside folder takes copies now. Returns 1 when
// the newest good copy (unchecked: the newest of the program's copies) is
// older than yesterday, 0 otherwise.
int listCopiesCommand(bool check, Platform& platform, const InstallationSettings& settings,
                      DataConnector& connector, QTextStream& output, QTextStream& errors);

// --restaurar-copia DIA|ARCHIVO [--forzar]: puts the shop back as one of its
// copies has it. DIA (1 to 31) is the newest good copy of that day found in
// the copies' places; ARCHIVO is a copy's path. Refused, with nothing
// touched, for anything that is not one of the program's copies of the
// shop's engine and program type and good, while the program runs on this
// workstation, and (PostgreSQL) while other sessions use the database unless
// `force`. Otherwise: a marked, checked safety copy of the shop as it is now
// (in fotos/, never rotated away), the copy written into the shop all or
// nothing (DatabaseRestore), the schema upgrade, and a summary that says how
// to undo it. Returns 0 when the shop was restored and upgraded.
int restoreCopyCommand(const QString& what, bool force, Platform& platform,
                       const InstallationSettings& settings, DataConnector& connector, QTextStream& output,
                       QTextStream& errors);
