#pragma once

#include "help/ui/SlidingHelp.h"
#include "login/PasswordCheck.h"

#include <QWidget>

struct Environment;
class FormTimers;
class PanelEmpleados;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class TouchPad;

// What the two login forms share: the load sequence, the employee panel and
// the password area, the colouring and rescaling, the help page, and the way
// out. Closing the window for any reason other than the program's own unload
// (after a login or the last wrong password) runs the exit: the terminal is
// released and freed and the program ends.
class LoginForm : public QWidget
{
    Q_OBJECT

public:
    ~LoginForm() override;

    // Colours the form by the scheme in force and reloads the employee tiles.
    void ColorearMe();
    // Rescales the form from the shared reference size to the target size, and
    // the employee panel by the same factors.
    void changeSize();

    // The controls' actions (tests drive the form through them).
    void cmd_Salir_Click();
    void cmdAdministrador_Click();
    void PanelEmpleados_FichaElegida();
    void cmdAceptarEmp_Click();

    const PasswordCheck& passwordCheck() const { return m_password; }
    // Colour number text of the focused password box.
    const QString& ColorFoco() const { return m_focusColour; }
    // The window name registered with the module launcher.
    const QString& NombreVentana() const { return m_windowName; }
    SlidingHelp& slidingHelp() { return *m_help; }
    // The on-screen pad, or null when the workstation types on a keyboard.
    TouchPad* touchPad() const { return m_pad; }
    // Stops the form's timers while nobody can see it.
    FormTimers& timers() { return *m_timers; }

protected:
    // The controls both forms have, by their names in the designs.
    struct Controls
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

    LoginForm(Environment& e, const QString& formName);

    // Called by the derived form once its controls exist: connects them, sets
    // the pictures of the buttons and creates the help page.
    void link(const Controls& controls, HelpLayout layout);
    // The load sequence; the derived form calls it at the end of its constructor.
    void load();

    // Lays the screen out for the program type.
    virtual void PantallaInicial() = 0;
    // The terminal's font, at load (only the full form has one).
    virtual void applyFontOnLoad() { }
    // The form's own colours after the scheme's.
    virtual void colourOwn() { }
    // After each rescale, with the horizontal factor now in force.
    virtual void afterScaling(double) { }

    // Rescales from `referenceWidth` x `referenceHeight` to the shared target size.
    void Rescaling(double referenceWidth, double referenceHeight);

    // Shared steps of PantallaInicial: the flag with the country's name as tool
    // tip (moving `frameToMove`, when given, left by the flag's width), the
    // window name and title, and the company name.
    void setFlag(QWidget* frameToMove);
    void setTitleAndCompany();

    // The program's own unload: the form closes without the exit.
    void unload();

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

    Environment& m_e;

private:
    void showPasswordArea();
    void leave();
    // Makes room for the on-screen pad under the password area, at the
    // expense of the tile panel (which scrolls), when the workstation needs it.
    void addTouchPad();

    Controls m_c;
    PasswordCheck m_password;
    SlidingHelp* m_help = nullptr;
    TouchPad* m_pad = nullptr;
    FormTimers* m_timers;
    QString m_focusColour;
    QString m_windowName;
    bool m_ownUnload = false;
    bool m_exiting = false;
};
