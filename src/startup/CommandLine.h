#pragma once

#include <QStringList>

#include <functional>
#include <optional>

class DataConnector;
class InstallationSettings;
class QTextStream;
struct Platform;

// The technician's command line of the program, in Spanish:
//   --version   product name, program type and version;
//   --check     the data source "Quorvex" and its attributes (secrets hidden),
//               whether the database opens, and which upgrade steps would act
//               now (probes only: nothing is written); status 0 when it opens;
//   --estado [--json]
//               the shop at a glance (readShopStatus), read only: the
//               database, the workstations, the copies and this workstation's
//               last warnings; status 0 when all is well, 1 when the
//               technician is needed;
//   --upgrade   the start-up up to the schema upgrade, without any window:
//               program type, daily copy, connection with the data-source
//               repair, upgrade; a line per step that acted; status 0 on
//               success, 1 with the error's text otherwise;
//   --importar-access ARCHIVO [--reemplazar]
//               copies an Access file into the shop database, then the
//               upgrade (see importAccessCommand);
//   --nueva-tienda [--tipo T]
//               the embedded shop of the program type in the data folder
//               (createBuiltInShop), never over an existing database, then
//               the same as --upgrade;
//   --conectar-servidor HOST[:PUERTO] BASE USUARIO
//               the data source "Quorvex" for a PostgreSQL shop database, the
//               password from `readPassword` (never the command line), then a
//               check that it opens; status 0 when it does;
//   --copias [--comprobar]
//               the shop's copies, one line each (listCopiesCommand);
//   --restaurar-copia DIA|ARCHIVO [--forzar]
//               the shop put back as a copy has it (restoreCopyCommand);
//   --help      this list.
// Returns the exit status, or nullopt when the arguments hold no command (the
// program then starts normally). An unknown option is an error (status 2).
std::optional<int> runCommandLine(const QStringList& arguments, Platform& platform,
                                  const InstallationSettings& settings, DataConnector& connector,
                                  QTextStream& output, QTextStream& errors,
                                  const std::function<std::optional<QString>()>& readPassword = {});
