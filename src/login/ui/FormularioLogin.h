#pragma once

#include "help/ui/AyudaDeslizante.h"
#include "login/ControlClave.h"

#include <QWidget>

struct Entorno;
class PanelEmpleados;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

// What the two login forms share: the load sequence, the employee panel and
// the password area, the colouring and rescaling, the help page, and the way
// out. Closing the window for any reason other than the program's own unload
// (after a login or the last wrong password) runs the exit: the terminal is
// released and freed and the program ends.
class FormularioLogin : public QWidget
{
    Q_OBJECT

public:
    ~FormularioLogin() override;

    // Colours the form by the scheme in force and reloads the employee tiles.
    void ColorearMe();
    // Rescales the form from the shared reference size to the target size, and
    // the employee panel by the same factors.
    void modificarTamano();

    // The controls' actions (tests drive the form through them).
    void cmd_Salir_Click();
    void cmdAdministrador_Click();
    void PanelEmpleados_FichaElegida();
    void cmdAceptarEmp_Click();

    const ControlClave& controlClave() const { return m_clave; }
    // Colour number text of the focused password box.
    const QString& ColorFoco() const { return m_colorFoco; }
    // The window name registered with the module launcher.
    const QString& NombreVentana() const { return m_nombreVentana; }
    AyudaDeslizante& ayuda() { return *m_ayuda; }

protected:
    // The controls both forms have, by their names in the designs.
    struct Controles
    {
        PanelEmpleados* panel = nullptr;
        QWidget* fr_Empleados = nullptr;
        QWidget* Frame5 = nullptr;
        QLabel* lblEmpInfo = nullptr;
        QLabel* lblClave = nullptr;
        QLineEdit* txtPW = nullptr;
        QPushButton* cmdAceptarEmp = nullptr;
        QPushButton* cmdAdministrador = nullptr;
        QPushButton* cmd_Salir = nullptr;
        QPushButton* cmd_Ayuda = nullptr;
        QWidget* fr_SeparacionH1 = nullptr;
        QLabel* lblNomEmpresa = nullptr;
        QLabel* Bandera = nullptr;
    };

    FormularioLogin(Entorno& e, const QString& nombreFormulario);

    // Called by the derived form once its controls exist: connects them, sets
    // the pictures of the buttons and creates the help page.
    void Enlazar(const Controles& controles, DisposicionAyuda disposicion);
    // The load sequence; the derived form calls it at the end of its constructor.
    void Cargar();

    // Lays the screen out for the program type.
    virtual void PantallaInicial() = 0;
    // The terminal's font, at load (only the full form has one).
    virtual void AplicarFuenteAlCargar() { }
    // The form's own colours after the scheme's.
    virtual void ColorearPropio() { }
    // After each rescale, with the horizontal factor now in force.
    virtual void TrasEscalar(double) { }

    // Rescales from `anchoReferencia` x `altoReferencia` to the shared target size.
    void Reescalar(double anchoReferencia, double altoReferencia);

    // Shared steps of PantallaInicial: the flag with the country's name as tool
    // tip (moving `frameAMover`, when given, left by the flag's width), the
    // window name and title, and the company name.
    void PonerBandera(QWidget* frameAMover);
    void PonerTituloYEmpresa();

    // The program's own unload: the form closes without the exit.
    void Descargar();

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    Entorno& m_e;

private:
    void MostrarAreaClave();
    void Salir();

    Controles m_c;
    ControlClave m_clave;
    AyudaDeslizante* m_ayuda = nullptr;
    QString m_colorFoco;
    QString m_nombreVentana;
    bool m_descargaPropia = false;
    bool m_saliendo = false;
};
