#pragma once

#include "common/ProgramType.h"
#include "db/OdbcDataSources.h"

#include <QString>

#include <optional>

class Connection;
class InstallationSettings;
class MessageService;
struct Platform;

// The suite's data source "Quorvex" and the check of the database it reached.

// The text of a digit string, three decimal digits per character code of the
// ANSI code page (Windows-1252). Digits left over after the last full group
// of three are read as far as they go only when at least two remain: 40
// digits give the same 13 characters as their first 39, 41 digits a 14th
// character from the last two.
QString TextoDesdeCodigos(const QString& codes);

// True when the last piece of the open connection's default database (split
// at "/" and "\") equals `type`, compared in upper case. Throws DbError when
// the connection is not open.
bool BaseDatosCorrecta(Connection& connection, ProgramType type);

// The table every shop database has (the shop's settings). A database without
// it (an empty file, another program's database) is not a shop's: it is
// neither copied over the shop's copies nor upgraded.
QString shopTable();
bool isShopDatabase(Connection& conn);

// Whether the repair may set the data source up anew: only when there is no
// entry, or when the entry names no database at all (no file, no database, no
// server, and a driver that is not a server's), or when it names exactly
// `ownDatabase` (the data folder's own database, given when it does not exist
// yet: the start then makes the new shop there). An entry that names any
// other database is never rewritten, even when that database cannot be
// reached now (a shared folder or a server out of reach for a while, a name
// this program cannot read): pointing it elsewhere would move the workstation
// onto another database, or lose the way to the shop's own for good. The
// start shows the connection notice instead and the entry stays as it is.
bool repairableDataSource(const std::optional<OdbcDataSources::Attributes>& entry,
                          const QString& ownDatabase = {});

// Points the data source "Quorvex" at the data folder's embedded database of
// `type` (driver SQLite3, file ProgramPaths::shopDatabase as DBQ and as
// Database, user Admin, the password decoded from the installation's password
// code), written whole by OdbcDataSources::replaceDataSource: in the system's
// data sources, or in the user's own (private to the user) when the system's
// cannot be written. Returns false when neither could be written.
bool configureBuiltInDataSource(ProgramType type, Platform& platform, const InstallationSettings& settings);

// configureBuiltInDataSource; when the data source cannot be written,
// tells the user with a message box and returns.
void ConfigurarOrigenDatos(ProgramType type, Platform& platform, const InstallationSettings& settings,
                           MessageService& messages);
