#pragma once

#include <QString>

class InstallationSettings;
struct Platform;

// A new shop on this workstation, made from the package alone.

// The schema of a new shop database (the empty shop), in the suite's Jet
// dialect: the upgrade of the first start brings it up to date.
QString EsquemaTiendaBase();

// Creates the embedded shop database of `tipo` in the data folder
// (ProgramPaths::shopDatabase) from the base schema and points the data
// source "Quorvex" at it (ConfigurarOrigenDatosIntegrado). An existing file
// there is never touched: the call then throws Error. The database is built
// under a hidden temporary name and takes its name only when complete, so a
// failure half-way leaves nothing behind. Throws Error, in Spanish, when the
// folder, the file or the data source cannot be written. Returns the file.
QString CrearTiendaIntegrada(const QString& tipo, Platform& platform, const InstallationSettings& settings);
