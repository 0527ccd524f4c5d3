#pragma once

#include "common/Forms.h"
#include "menu/MenuEntries.h"

#include <QColor>
#include <QWidget>

class FormTimers;
class QAbstractButton;
class QLabel;
struct Environment;

// What the two main menus share: the launch of their entries, the access
// state read from their caption buttons, the update indicator, the country
// flag, the first activation and the close rule. The menu is the program's
// last window: closing it by any means other than its own unload (the change
// of employee) leaves the program.
class MenuForm : public QWidget, public MenuAccess
{
    Q_OBJECT

public:
    MenuForm(Environment& e, Form form);

    Environment& environment() { return m_e; }
    Form form() const { return m_form; }

    // MenuAccess: the form's own buttons and user label.
    bool buttonEnabled(const QString& button) const override;
    QString buttonText(const QString& button) const override;
    QString userText() const override;

    // A click on a picture or caption button of an entry.
    void launch(const QString& button);
    // cmd_Salir: the whole exit, which ends the program.
    void leave();
    // Closes the menu without the exit (the change of employee).
    void unload();

    // Colours the update indicator Command18 and cmdActiva by the terminal's
    // consent to the update search.
    void colourIndicator();
    // Command18: shows cmdActiva.
    void Command18_Click();
    // cmdActiva: the consent form, then the indicator shows its result.
    void cmdActiva_Click();

    // The form's timers, stopped while nobody can see the menu.
    FormTimers& timers() { return *m_timers; }

    // Gives a control a background colour of its own that the colour scheme keeps.
    static void paintBackground(QWidget& control, const QColor& color);

protected:
    // Connects every entry of the launch table to launch, and the buttons
    // of the update indicator and the exit.
    void connectButtons();
    // Loads the country flag into `flag` with the country as its tooltip;
    // false when the shop has no flag or it cannot be read. The path's pieces
    // are matched regardless of letter case.
    bool loadFlag(QLabel& flag);
    // Puts the picture of a theme icon on every picture button of the entries,
    // sized to the button as it is now.
    void setIcons();

    template<typename T = QWidget> T& control(const char16_t* name) const
    {
        return control<T>(QString::fromUtf16(name));
    }
    // The control `name` of this form. A control that the form lacks (or of
    // another kind) is a fault of the build: Error naming it, never a null.
    template<typename T = QWidget> T& control(const QString& name) const
    {
        T* found = findChild<T*>(name);
        if (!found)
            missingControl(name);
        return *found;
    }

    // The menu's activation hand-over (activateMenu) runs when the menu is first
    // activated and when it is activated again after another form of the
    // program was active; coming back from a message box or another
    // application hands nothing over.
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    [[noreturn]] void missingControl(const QString& name) const;
    bool isOtherForm(const QWidget* window) const;

    Environment& m_e;
    Form m_form;
    FormTimers* m_timers;
    bool m_ownUnload = false;
    bool m_exiting = false;
    bool m_activationPending = true;
};
