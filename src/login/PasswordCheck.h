#pragma once

#include "common/Forms.h"

#include <QString>

#include <optional>

struct Environment;

// The password check of the login forms. The form tells it what the user
// picked (a tile or the director button) and what was typed; it keeps the
// expected password, counts wrong passwords and, on a match, makes the picked
// employee the terminal's current user.
//
// The expected password is kept only in memory and is never written to a
// message, a log or standard error.
class PasswordCheck
{
public:
    enum class Result
    {
        LogIn, // right password: the user is set; open `menu` and close the login
        Wrong, // wrong password: the message was shown; the typed text stays
        Quit, // third wrong password: end the program at once, no message, no exit steps
    };

    struct Answer
    {
        Result result = Result::Wrong;
        Form menu = Form::Principal; // the menu to open after LogIn
    };

    static constexpr int kMaxAttempts = 3;

    explicit PasswordCheck(Environment& e);

    // A new showing of the login: no choice, no wrong passwords counted.
    void reset();

    // The user picked the tile with this caption and key: reads that
    // employee's password. When it cannot be read nothing matches until the
    // next choice.
    void chooseCard(const QString& text, const QString& id);
    // The director button: "Director", the director password.
    void directionMode();

    // Checks the typed text against the expected password: exact and case
    // sensitive, no trimming; an empty expected password is matched by an empty
    // box. On a match sets UsuarioActual and EmpleadoActual (-1 for the
    // director) and stores "empleado=<code>|" in this terminal's
    // opciones_terminal row through the record writer. A wrong password counts
    // towards the limit (across choices) and, below it, shows the message
    // "Clave de empleado incorrecta, por favor verifique su clave." through the
    // message service. Without a choice nothing matches.
    Answer confirm(const QString& typedText);

    bool ModoDirector() const { return m_directorMode; }
    bool hasChoice() const { return m_hasChoice; }
    // What lblEmpInfo shows (the tile caption or "Director") and its tag (the
    // key of the last tile picked; the director button leaves it as it was).
    const QString& employeeText() const { return m_text; }
    const QString& employeeId() const { return m_id; }
    // The prompt for the password box: "Clave de Empleado:" or "Clave de Director:".
    QString passwordText() const;
    int IntentosFallidos() const { return m_failedAttempts; }

private:
    Environment& m_e;
    bool m_hasChoice = false;
    bool m_directorMode = false;
    QString m_text;
    QString m_id;
    std::optional<QString> m_expectedPassword;
    int m_failedAttempts = 0;
};
