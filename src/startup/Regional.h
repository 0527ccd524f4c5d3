#pragma once

class Connection;
struct Platform;
struct RunState;

// Sets the workstation's short date format to "dd/MM/yyyy" and, when the
// system took it, tells the running suite programs. A refusal is silent.
void ConfigurarFormatoFecha(Platform& platform);

// The shop's country from configuracionregional: BanderaPais (only when the
// flag file exists) and NombrePais; "" for both when the table is empty.
void CargarPais(Connection& connection, RunState& state);
