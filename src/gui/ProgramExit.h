#pragma once

#include "common/Forms.h"

#include <QString>
#include <QtGlobal>

struct Environment;

// Leaving the program from the menu or the login, and the hand-over to the
// suite's upload, update and migration executables.

// The first part of leaving the program: in multi-store mode start
// "modEnvioTiendas.exe" with "Sube Datos"; close the terminal's module windows;
// release the terminal in the launcher; mark the terminal as having no employee;
// let pending window messages through. Without `uploadData` nothing is uploaded.
void closeTerminalSession(Environment& e, bool uploadData = true);

// Closes, by title, the windows listed for this terminal in navegacionventanas,
// except the program's own window ("Portalyx"). Windows of other terminals and
// titles without a window are left alone.
void closeModuleWindows(Environment& e);

// Starts an executable of the program folder (file name without path) without
// waiting, then lets pending window messages through. A program that cannot be
// started is ignored.
void SubirPrograma(Environment& e, const QString& name);

// The menu's whole exit: closeTerminalSession with the upload, the update
// search "modBuscaVersiones.exe" (at every exit), then the program ends at once.
void exitProgram(Environment& e);

// A start that failed (before the first form, or while showing it): the
// error's text on standard error and in a critical message box, the terminal
// released when the start had got that far, the day's copies awaited, and the
// program ends with status 1.
void endFailedStart(Environment& e, const QString& text);

// Accepting the migration offer: "modMigrador.exe" from the program folder,
// the terminal's windows closed, the terminal released and freed, and the
// program ends at once. No upload and no update search on this path.
void acceptMigration(Environment& e);

// The menu's activation: when it is shown, and each time the user comes back to
// it from another form of the program (not from a message box or another
// application). With a migration on offer nothing happens at all. Otherwise the
// updater hand-off (SubirActualizador), then, in multi-store mode,
// "modRecepcionTiendas.exe" with "Migracion", unless the one started before
// still runs.
void activateMenu(Environment& e, Form menu);

// The updater hand-off: on frmPrincipal a program of version exactly 25.4.1
// does nothing at all. Otherwise a pending updater ("modInstalaVersion.exe") is
// started from the program folder and ActualizadorPendiente is cleared, so the
// updater starts at most once per run.
void SubirActualizador(Environment& e, Form menu);

// Back colour of the automatic update indicator as a colour number:
// &H00C0FFC0& (light green) when the search is on, &H00C0C0FF& (light red) off.
inline constexpr qint64 kUpdateActiveColour = 0x00C0FFC0;
inline constexpr qint64 kUpdateInactiveColour = 0x00C0C0FF;
qint64 updateIndicatorColour(bool searchActive);
