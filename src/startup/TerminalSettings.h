#pragma once

#include "common/Error.h"
#include "common/ProgramType.h"

#include <QString>
#include <QVariant>

#include <cstdint>

class Connection;
class SuiteUtil;
struct Platform;
struct ProductVersion;
struct RunState;

// The program's settings: the shop-wide opciones row, the terminal's
// opciones_terminal row and the run-time values the start-up fills from them.
// Every value read from the database that cannot be turned into what the
// program expects (an empty field where a value is needed) throws Error.

// The error of an empty (null) field where the settings need a value: the
// classic "Uso no válido de Null", naming the table and the field so that the
// technician knows which one to fill.
Error emptyFieldError(const QString& table, const QString& field);

// A field of `table` read as text; an empty (null) field throws emptyFieldError.
QString fieldText(const QVariant& value, const QString& table, const QString& field);

// Colour scheme of a new terminal for a program type; 0 for other codes.
std::int16_t newTerminalColour(ProgramType tipoPrograma);
// Label of the desktop shortcut for a program type; "" for other codes.
QString shortcutLabel(ProgramType tipoPrograma);

// The version as stored in opciones_terminal.Version: "2651" for 26.5.1.
QString joinedVersion(const ProductVersion& version);
// The stored Version text in dotted form: "2541" is "25.4.1", "26101" is
// "26.10.1"; an empty text counts as "0000"; anything from the first "|" on
// is left out.
QString savedDottedVersion(const QString& saved);
// True when the dotted version `current` is newer than `saved`. Each piece
// counts by its leading number (0 when it has none).
bool CompararVersiones(const QString& current, const QString& saved);

// The number for a new terminal: the count of terminal rows plus one.
QString NumeroNuevoTerminal(Connection& connection);

// Creates the terminal's row on its first start; later starts record a newer
// program version and rename the desktop shortcut when the major version changed.
void CargarTerminal(Connection& connection, RunState& state, Platform& platform);
// Gives a terminal row with a zero target width or height the screen's size.
void RepararTamanoTerminal(Connection& connection, const RunState& state, const Platform& platform);
// Renames the shortcut of last year (label + year + ".desktop" in the desktop
// folder) to this year's name. Every error is ignored.
void RenombrarAccesoDirecto(const RunState& state, Platform& platform);

// Reads the shop's and the terminal's settings into `state`, checks the
// default data, the multi-store mode and its tables, and the update date.
void CargarOpciones(Connection& connection, RunState& state, Platform& platform, SuiteUtil& suite);
// Multi-store mode when opciones.multitienda is exactly "S" or "T".
void CargarMultitienda(Connection& connection, RunState& state);
void CargarFechaActualizacion(Connection& connection, RunState& state);
// The files of program folder + "\fotos\fotos1".
void CargarFotos(RunState& state, const Platform& platform);
