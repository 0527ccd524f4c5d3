#include "login/PasswordCheck.h"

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
    m_modoDirector = false;
    m_claveEsperada.reset();
    m_intentosFallidos = 0;
}

void PasswordCheck::chooseCard(const QString& texto, const QString& id)
{
    m_modoDirector = false;
    m_text = texto;
    m_id = id;
    m_claveEsperada = ClaveEmpleado(m_e.conexion, id);
    m_hasChoice = true;
}

void PasswordCheck::directionMode()
{
    m_modoDirector = true;
    m_text = u"Director"_s;
    m_claveEsperada = ClaveDirector(m_e.conexion);
    m_hasChoice = true;
}

QString PasswordCheck::passwordText() const
{
    return m_modoDirector ? u"Clave de Director:"_s : u"Clave de Empleado:"_s;
}

PasswordCheck::Answer PasswordCheck::confirm(const QString& tecleado)
{
    // A password that could not be read matches nothing. The comparison reads
    // both texts whole, so its time does not tell how much of the text was right.
    const bool coincide
        = m_hasChoice && m_claveEsperada.has_value() && passwordsMatch(tecleado, *m_claveEsperada);
    if (!coincide) {
        ++m_intentosFallidos;
        if (m_intentosFallidos >= kMaxAttempts)
            return {Result::Quit, menuAfterLogin(m_e.estado.TipoPrograma)};
        m_e.mensajes.show(u"Contraseña"_s, u"Clave de empleado incorrecta, por favor verifique su clave."_s,
                          MessageIcon::Information);
        return {Result::Wrong, menuAfterLogin(m_e.estado.TipoPrograma)};
    }

    RunState& estado = m_e.estado;
    estado.UsuarioActual = m_text;
    estado.EmpleadoActual = m_modoDirector ? -1 : m_id.trimmed().toInt();

    const auto escritor = m_e.componentes.nuevoEscritor(m_e.conexion);
    escritor->Update(m_e.conexion, u"opciones_terminal"_s,
                     u"empleado="_s + QString::number(estado.EmpleadoActual) + u'|', estado.NombreTienda, 0,
                     BoundCondition {u"identificador = ?"_s, {estado.IdentificadorTerminal}}, 0, QString(),
                     QString(), QString());
    return {Result::LogIn, menuAfterLogin(estado.TipoPrograma)};
}
