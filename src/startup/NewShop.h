#pragma once

#include "common/ProgramType.h"

#include <QString>

class Connection;
class InstallationSettings;
class ProductInfo;
struct Platform;

// A new shop on this workstation, made from the package alone.

// The schema of a new shop database (the empty shop), in the suite's Jet
// dialect: the upgrade of the first start brings it up to date.
QString baseShopSchema();

// Makes the empty shop in the open, empty database: the base schema and a
// settings row that asks for the login (the director, empty password). Throws
// DbError when a statement fails.
void loadBaseShop(Connection& conn);

// Creates the embedded shop database of `type` in the data folder
// (ProgramPaths::shopDatabase) with loadBaseShop, and points the data
// source "Quorvex" at it (configureBuiltInDataSource). An existing file
// there is never touched: the call then throws Error. The database is built
// under a hidden temporary name and takes its name only when complete, so a
// failure half-way leaves nothing behind. Throws Error, in Spanish, when the
// folder, the file or the data source cannot be written. Returns the file.
QString createBuiltInShop(ProgramType type, Platform& platform, const InstallationSettings& settings);

// Whether a start must make the embedded shop: the data folder's database of
// `type` does not exist, and the data source "Quorvex" may be set up anew for
// it (repairableDataSource: missing, naming no database, or naming exactly
// that file). A data source that names a database anywhere else is the
// shop's own set-up and never leads here.
bool builtInShopMissing(ProgramType type, const ProductInfo& product);

// The suite's reports data source "Tovrik", which every start writes the
// workstation's identity into: when it is missing, it is set up for the data
// folder's reports database (ProgramPaths::reportsDatabase), made with its one
// table when missing too. An existing entry is never touched. Returns false
// when it is missing and could not be set up.
bool prepareReportsSource(Platform& platform);
