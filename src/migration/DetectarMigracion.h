#pragma once

#include "common/ProgramType.h"

#include <QString>

class Connection;
class InstallationSettings;
struct RunState;

// Whether data of one of the maker's earlier programs waits to be migrated:
// sets estado.hayMigracion. Pending rows of migraciontablas (estado = 0, not
// the clinics' own tables) and then either the network edition's data source
// "Bratlon" holding opciones for this program type (CLINICAS is looked up as
// ESTETICA, PERFUMERIA as DROGUERIA), or, for CLINICAS, the clinics program's
// data source "gestion". Both are opened with the shared password of the
// earlier programs' sources. Nothing is trapped: a failure after the Bratlon
// source was found present throws DbError.
void DetectarMigracion(Connection& conn, RunState& state, const InstallationSettings& settings);

// The program type as the network edition's opciones names it.
QString typeInBratlon(ProgramType tipoPrograma);
