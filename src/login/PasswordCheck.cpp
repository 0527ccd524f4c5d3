#include "login/PasswordCheck.h"

#include "common/LogCategories.h"
#include "common/MessageService.h"
#include "common/RunState.h"
#include "components/Environment.h"
#include "components/RecordWriter.h"
#include "login/Empleados.h"
#include "login/PasswordCompare.h"

using namespace Qt::StringLiterals;

PasswordCheck::PasswordCheck(Environment& e)
    : m_e(e)
{ }

void PasswordCheck::reset()
{
    m_hasChoice = false;
    m_directorMode = false;
    m_expectedPassword.reset();
    m_failedAttempts = 0;
}

void PasswordCheck::chooseCard(const QString& text, const QString& id)
{
    m_directorMode = false;
    m_text = text;
    m_id = id;
    m_expectedPassword = ClaveEmpleado(m_e.conn, id);
    m_hasChoice = true;
}

void PasswordCheck::directionMode()
{
    m_directorMode = true;
    m_text = u"Director"_s;
    m_expectedPassword = ClaveDirector(m_e.conn);
    m_hasChoice = true;
}

QString PasswordCheck::passwordText() const
{
    return m_directorMode ? u"Clave de Director:"_s : u"Clave de Empleado:"_s;
}

PasswordCheck::Answer PasswordCheck::confirm(const QString& typedText)
{
    // A password that could not be read matches nothing. The comparison reads
    // both texts whole, so its time does not tell how much of the text was right.
    const bool matched
        = m_hasChoice && m_expectedPassword.has_value() && passwordsMatch(typedText, *m_expectedPassword);
    // The log names who tried by code only, and never what was typed.
    const QString who = !m_hasChoice ? u"sin empleado elegido"_s
        : m_directorMode             ? u"modo director"_s
                                     : u"empleado "_s + m_id.trimmed();
    if (!matched) {
        ++m_failedAttempts;
        qCWarning(lcLogin).noquote().nospace() << u"Contraseña incorrecta (%1), intento %2 de %3"_s.arg(who)
                                                      .arg(m_failedAttempts)
                                                      .arg(kMaxAttempts);
        if (m_failedAttempts >= kMaxAttempts)
            return {Result::Quit, menuAfterLogin(m_e.state.TipoPrograma)};
        m_e.messages.show(u"Contraseña"_s, u"Clave de empleado incorrecta, por favor verifique su clave."_s,
                          MessageIcon::Information);
        return {Result::Wrong, menuAfterLogin(m_e.state.TipoPrograma)};
    }

    m_e.run.logIn(m_directorMode ? -1 : m_id.trimmed().toInt(), m_text);
    const RunState& state = m_e.state;

    const auto writer = m_e.components.newWriter(m_e.conn);
    writer->Update(m_e.conn, u"opciones_terminal"_s,
                   u"empleado="_s + QString::number(state.EmpleadoActual) + u'|', state.NombreTienda, 0,
                   BoundCondition {u"identificador = ?"_s, {state.IdentificadorTerminal}}, 0, QString(),
                   QString(), QString());
    qCInfo(lcLogin).noquote().nospace() << u"Entrada: "_s << who;
    return {Result::LogIn, menuAfterLogin(state.TipoPrograma)};
}
