#pragma once

#include "common/Formularios.h"
#include "menu/Entradas.h"

#include <QColor>
#include <QWidget>

class QAbstractButton;
class QLabel;
struct Entorno;

// What the two main menus share: the launch of their entries, the access
// state read from their caption buttons, the update indicator, the country
// flag, the first activation and the close rule. The menu is the program's
// last window: closing it by any means other than its own unload (the change
// of employee) leaves the program.
class FormularioMenu : public QWidget, public AccesoMenu
{
    Q_OBJECT

public:
    FormularioMenu(Entorno& e, Formulario formulario);

    Entorno& entorno() { return m_e; }
    Formulario formulario() const { return m_formulario; }

    // AccesoMenu: the form's own buttons and user label.
    bool BotonHabilitado(const QString& boton) const override;
    QString TextoBoton(const QString& boton) const override;
    QString TextoUsuario() const override;

    // A click on a picture or caption button of an entry.
    void Lanzar(const QString& boton);
    // cmd_Salir: the whole exit, which ends the program.
    void Salir();
    // Closes the menu without the exit (the change of employee).
    void Descargar();

    // Colours the update indicator Command18 and cmdActiva by the terminal's
    // consent to the update search.
    void ColorearIndicador();
    // Command18: shows cmdActiva.
    void Command18_Click();
    // cmdActiva: the consent form, then the indicator shows its result.
    void cmdActiva_Click();

    // Gives a control a background colour of its own that the colour scheme keeps.
    static void PintarFondo(QWidget& control, const QColor& color);

protected:
    // Connects every entry of the launch table to Lanzar, and the buttons
    // of the update indicator and the exit.
    void ConectarBotones();
    // Loads the country flag into `bandera` with the country as its tooltip;
    // false when the shop has no flag or it cannot be read. The path's pieces
    // are matched regardless of letter case.
    bool CargarBandera(QLabel& bandera);
    // Puts the picture of a theme icon on every picture button of the entries,
    // sized to the button as it is now.
    void PonerIconos();

    template<typename T = QWidget> T& control(const char16_t* nombre) const
    {
        return control<T>(QString::fromUtf16(nombre));
    }
    // The control `nombre` of this form. A control that the form lacks (or of
    // another kind) is a fault of the build: Error naming it, never a null.
    template<typename T = QWidget> T& control(const QString& nombre) const
    {
        T* encontrado = findChild<T*>(nombre);
        if (!encontrado)
            ControlAusente(nombre);
        return *encontrado;
    }

    // The menu's activation hand-over (ActivarMenu) runs when the menu is first
    // activated and when it is activated again after another form of the
    // program was active; coming back from a message box or another
    // application hands nothing over.
    bool event(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    [[noreturn]] void ControlAusente(const QString& nombre) const;
    bool EsOtroFormulario(const QWidget* ventana) const;

    Entorno& m_e;
    Formulario m_formulario;
    bool m_descargaPropia = false;
    bool m_saliendo = false;
    bool m_activacionPendiente = true;
};
