#pragma once

#include "common/Forms.h"
#include "common/ProgramType.h"

#include <QString>

#include <span>

struct Environment;

// The menu's entries and what a click on one of them starts. The forms pass
// the clicked button's object name and a view of their buttons; everything
// else happens here, so it runs without widgets.

// What the launch asks of the menu form.
class MenuAccess
{
public:
    virtual ~MenuAccess() = default;
    // True when the caption button `button` is enabled: the employee may use its module.
    virtual bool buttonEnabled(const QString& button) const = 0;
    // The current text of the caption button `button`.
    virtual QString buttonText(const QString& button) const = 0;
    // The current text of lblUser.
    virtual QString userText() const = 0;
};

enum class EntryAction
{
    Module, // starts `executable`
    CashRegister, // the cash register of the program type
    Agenda, // the appointment book of the program type
    ClinicalCard, // clears the terminal's hand-over rows, then starts `executable`
    About, // removes the terminal's oldest hand-over row, then starts `executable`
    EmployeeChange, // back to the login
    None, // the pair reacts to nothing
};

// One entry: a picture button and its caption button (or a single button).
struct MenuEntry
{
    const char16_t* pictureButton; // picture button, or the single button
    const char16_t* captionButton; // caption button; empty for single buttons
    const char16_t* access; // caption button whose enabled state is tested; empty: no test
    EntryAction action;
    const char16_t* executable; // empty for the cash register, appointment book and no-action entries
    const char16_t* legend; // fixed caption handed over; empty: the text of captionButton
};

// The launch table of frmPrincipal or frmPrincipalKMO.
std::span<const MenuEntry> menuEntries(Form menu);
// The entry of the menu whose picture or caption button is `button`; nullptr when none.
const MenuEntry* findEntry(Form menu, const QString& button);

// The cash-register executable of the program type.
QString tillExecutable(ProgramType tipoPrograma);

struct Launch
{
    QString executable;
    QString legend;
};
// The appointment book of the program type: the shops' general agenda with
// "Agenda General", otherwise the salon agenda with the text of lblAgenda.
Launch agendaLaunch(ProgramType tipoPrograma, const QString& agendaText);

enum class EntryResult
{
    Launched, // the module was started
    NotStarted, // the module could not be started: the user was told, the menu stays
    Denied, // the employee may not use it: "Permiso denegado" was shown
    EmployeeChange, // the login is shown: the menu must now close itself without the exit
    NoOp, // the button starts nothing
};

// A click on the picture or caption button `button` of `menu`. Entries with an
// access test start only when their caption button is enabled; otherwise the
// refusal message is shown. The module starts through the launcher's
// StartFromMenu: one that cannot be started is reported and the menu stays.
EntryResult launchEntry(Environment& e, Form menu, const QString& button, const MenuAccess& access);

// The change of employee: closes the terminal's module windows and shows the
// login of this menu. The caller then closes the menu without the exit.
void changeEmployee(Environment& e, Form menu);

// The key of this terminal's rows in pasardatos.
QString dataTransferPassword(const Environment& e);
