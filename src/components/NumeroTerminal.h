#pragma once

#include <QString>

class Connection;
struct RunState;

// This workstation's terminal number (opciones_terminal.terminal of its row),
// "" when it has no row. The menu shows it; the start numbers new terminals.
QString NumeroTerminal(Connection& connection, const RunState& state);
