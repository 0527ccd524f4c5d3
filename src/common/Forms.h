#pragma once

#include "common/ProgramType.h"

#include <QString>

#include <functional>

// The program's four main windows. Exactly one of them is open at a time; each
// one hands over to the next by asking Windows to show it.
enum class Form
{
    Contrasena, // frmContraseña: the full login
    ContrasenaKMO, // frmContraseñaKMO: the plain login of the point-of-sale menu
    Principal, // frmPrincipal: the full menu
    PrincipalKMO, // frmPrincipalKMO: the reduced menu of the type KMO
};

// The object name of the form ("frmContraseña", ...).
QString formName(Form form);

// The window name under which the program registers itself with the module
// launcher, and which the exit never closes.
inline constexpr const char16_t* kProgramWindowName = u"Portalyx";

// The menu opened after a successful login: frmPrincipalKMO for the types
// whose ProgramTypeInfo::reducedMenuAfterLogin is set (KMO), else frmPrincipal.
Form menuAfterLogin(ProgramType type);
// The menu opened by the start-up when no password is asked: frmPrincipalKMO
// for the types whose reducedMenuWithoutPassword is set (every code with KMO in it).
Form menuWithoutPassword(ProgramType type);
// The login shown by a menu's change of employee: frmPrincipal always shows
// frmContraseña; frmPrincipalKMO shows frmContraseñaKMO only for the types
// with reducedMenuAfterLogin.
Form loginFromMenu(Form menu, ProgramType type);

// Shows the program's windows. The application implements it with the real
// forms; tests record what was asked.
class Windows
{
public:
    virtual ~Windows() = default;
    // Creates the form and shows it modeless. The form deletes itself when it
    // unloads.
    virtual void showForm(Form form) = 0;
    // The connection failure notice, modal: frmAvisoConexionKMO when `kmo`,
    // else frmAvisoConexion. Returns when the notice was closed by any means
    // other than its exit button (which ends the program).
    virtual void showConnectionNotice(bool kmo) = 0;
    // The automatic updates consent form, modal; returns when it closed.
    virtual void showAcceptUpdates() = 0;
    // Ends the program at once with this exit status: no further form events,
    // no database work. Callers return right after calling it. Work handed to
    // waitBeforeExit is waited for first, a bounded time.
    virtual void endProgram(int code) = 0;
    // Work of the run that endProgram must not cut short (the day's copies):
    // `startNow` starts it if it has not begun, `wait` blocks until it is
    // done. Nothing by default.
    virtual void waitBeforeExit(std::function<void()> startNow, std::function<void()> wait)
    {
        (void)startNow;
        (void)wait;
    }
    // A short notice for the staff that must not stop anyone (the day's copy
    // not written to the outside folder): shown without blocking at the
    // bottom of the next menu that opens, until it is clicked. Nothing by
    // default.
    virtual void showMenuNotice(const QString& text) { (void)text; }
};
