#pragma once

#include "common/Forms.h"
#include "common/ProgramType.h"

#include <QString>

class Connection;
class DataConnector;
class InstallationSettings;
class MessageService;
struct Environment;
struct Platform;

// The program's start-up: one pass from the launch to the first window.

// The first window, and whether the terminal's row is first marked as having
// no employee ("empleado=-1|"). A shop that asks for the password at start
// shows frmContraseña, whatever the program type, and leaves the row alone.
struct FirstForm
{
    Form form = Form::Contrasena;
    bool markWithoutEmployee = false;

    bool operator==(const FirstForm&) const = default;
};
FirstForm decideFirstForm(bool pedirContrasena, ProgramType tipoPrograma);

// How the connection was opened.
enum class ConnectionResult
{
    Direct, // at the first attempt (or it reached the program type's database)
    AfterRepair, // after the data source was repaired
    Impossible, // not even then
};

// Connects through the connection component; when that fails and the
// database reached is not the program type's, repairs the data source when
// repairableDataSource allows it (a failed repair is told through `messages`)
// and tries once more. An entry that names a database, a file or a server, is
// never repaired. A database that opens but is not a shop's (isShopDatabase)
// is closed again and counts as not reached. Every error is absorbed: the
// attempt carries the text of the last failure.
struct ConnectionAttempt
{
    ConnectionResult result;
    QString lastError; // empty when nothing failed
};
ConnectionAttempt connectWithRepair(DataConnector& connector, Connection& conn, ProgramType type,
                                    Platform& platform, const InstallationSettings& settings,
                                    MessageService& messages);
bool connectWithRepair(Environment& e);

// Starts the splash "modPortada.exe" through the module launcher; when that
// fails, runs "rescate.bat" of the program folder if there is one. Every
// error is absorbed. True when the splash was started.
bool showCover(Environment& e);

// Closes the splash window "modPortada". A splash started in this run may not
// have shown its window yet when the start-up is quick: it is then given a
// few seconds to appear, so that it never stays on screen for the whole day.
void closeCover(Environment& e, bool started);

// True when the shop was never configured (opciones has no row).
bool SinConfigurar(Connection& conn);

// The first-run presentation: hands the program type over in
// "PathProgram.txt", starts "modBienvenida.exe" with the connection closed,
// waits until no window "modBienvenida" is open (polling with a short pause,
// letting window messages through) and connects again.
void MostrarPresentacion(Environment& e);

// What the start-up ended with.
enum class StartupResult
{
    // Another copy runs on this computer: nothing was done.
    OtherCopyRunning,
    // The first window is shown; it drives the rest of the run.
    FormShown,
};

// The whole start-up, in its fixed order. Up to the splash, errors are
// absorbed; from the schema upgrade on, an error is thrown to the caller, which
// ends the program with the error's own text.
StartupResult Main(Environment& e);
