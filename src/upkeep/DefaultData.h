#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

class Connection;
struct RunState;

// The rows a new or upgraded shop database needs before the suite's modules
// can work, written only where they are missing, and the import of the cash
// register's message files. Errors are thrown as they come (DbError for the
// database's own, Error for files); callers decide which ones they absorb.

// When DatosImpresion is empty, writes the default ticket template (lines 0
// to 14) through the record writer with store "Tienda". Lines 0 to 4 come
// from the shop's first opciones row and are left out when opciones is empty;
// line 5 depends on the program type and the country (estado.TipoPrograma,
// estado.NombrePais). A shop without a name gets an empty line 0.
void ComprobarPlantillaTicket(Connection& connection, const RunState& state);

// When intervalo is empty, adds the appointment book's day range: 9:00 to
// 20:00 in steps of 30.
void ComprobarIntervaloAgenda(Connection& connection);

// Fills Agenda_Terminal_Empleados for every terminal of opciones_terminal:
// the employees shown in the appointment book, by their posicion, numbered
// from 0.
void CargarAgendaTerminales(Connection& connection);

// The same columns for one new terminal, given by its number as text.
void CargarAgendaTerminal(Connection& connection, const QString& terminal);

// Imports the files of the data folder's cash-message folder
// (ProgramPaths::cashMessagesFolder), in listing order,
// as MensajesCaja rows numbered on from the highest codigo (the first line of
// each file is the text, kept exactly), written through the record writer
// with store estado.NombreTienda. Each file is one unit, under the
// workstations' lock (waiting at most lockWait): its row is committed
// and the file removed together, so a message is never imported twice nor
// lost, whatever stops half-way. An empty file is deleted without a row; a
// file that cannot be read or removed is left for the next start, without a
// row. Returns the files imported. Call it without holding the lock.
QStringList ImportarMensajesCaja(Connection& connection, const RunState& state, const QString& dataFolder,
                                 std::chrono::milliseconds lockWait = std::chrono::seconds(120));

// Adds the Czech and German rows of idiomas when they are missing.
void ComprobarIdiomas(Connection& connection);
