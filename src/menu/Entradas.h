#pragma once

#include "common/Formularios.h"

#include <QString>

#include <span>

struct Entorno;

// The menu's entries and what a click on one of them starts. The forms pass
// the clicked button's object name and a view of their buttons; everything
// else happens here, so it runs without widgets.

// What the launch asks of the menu form.
class AccesoMenu
{
public:
    virtual ~AccesoMenu() = default;
    // True when the caption button `boton` is enabled: the employee may use its module.
    virtual bool BotonHabilitado(const QString& boton) const = 0;
    // The current text of the caption button `boton`.
    virtual QString TextoBoton(const QString& boton) const = 0;
    // The current text of lblUser.
    virtual QString TextoUsuario() const = 0;
};

enum class AccionEntrada
{
    Modulo, // starts `ejecutable`
    Caja, // the cash register of the program type
    Agenda, // the appointment book of the program type
    FichaClinica, // clears the terminal's hand-over rows, then starts `ejecutable`
    AcercaDe, // removes the terminal's oldest hand-over row, then starts `ejecutable`
    CambioEmpleado, // back to the login
    Ninguna, // the pair reacts to nothing
};

// One entry: a picture button and its caption button (or a single button).
struct EntradaMenu
{
    const char16_t* botonImagen; // picture button, or the single button
    const char16_t* botonTexto; // caption button; empty for single buttons
    const char16_t* acceso; // caption button whose enabled state is tested; empty: no test
    AccionEntrada accion;
    const char16_t* ejecutable; // empty for the cash register, appointment book and no-action entries
    const char16_t* leyenda; // fixed caption handed over; empty: the text of botonTexto
};

// The launch table of frmPrincipal or frmPrincipalKMO.
std::span<const EntradaMenu> EntradasMenu(Formulario menu);
// The entry of the menu whose picture or caption button is `boton`; nullptr when none.
const EntradaMenu* BuscarEntrada(Formulario menu, const QString& boton);

// The cash-register executable of the program type.
QString EjecutableCaja(const QString& tipoPrograma);

struct Lanzamiento
{
    QString ejecutable;
    QString leyenda;
};
// The appointment book of the program type: the shops' general agenda with
// "Agenda General", otherwise the salon agenda with the text of lblAgenda.
Lanzamiento LanzamientoAgenda(const QString& tipoPrograma, const QString& textoAgenda);

enum class ResultadoEntrada
{
    Lanzada, // the module was started
    NoIniciada, // the module could not be started: the user was told, the menu stays
    Denegada, // the employee may not use it: "Permiso denegado" was shown
    CambioEmpleado, // the login is shown: the menu must now close itself without the exit
    SinAccion, // the button starts nothing
};

// A click on the picture or caption button `boton` of `menu`. Entries with an
// access test start only when their caption button is enabled; otherwise the
// refusal message is shown. The module starts through the launcher's
// StartFromMenu: one that cannot be started is reported and the menu stays.
ResultadoEntrada LanzarEntrada(Entorno& e, Formulario menu, const QString& boton, const AccesoMenu& vista);

// The change of employee: closes the terminal's module windows and shows the
// login of this menu. The caller then closes the menu without the exit.
void CambiarEmpleado(Entorno& e, Formulario menu);

// The key of this terminal's rows in pasardatos.
QString ClavePasarDatos(const Entorno& e);
