#include "login/ControlClave.h"

#include "common/MessageService.h"
#include "common/RunState.h"
#include "components/Entorno.h"
#include "components/RecordWriter.h"
#include "login/CompararClaves.h"
#include "login/Empleados.h"

using namespace Qt::StringLiterals;

ControlClave::ControlClave(Entorno& e)
    : m_e(e)
{ }

void ControlClave::Reiniciar()
{
    m_hayEleccion = false;
    m_modoDirector = false;
    m_claveEsperada.reset();
    m_intentosFallidos = 0;
}

void ControlClave::ElegirFicha(const QString& texto, const QString& id)
{
    m_modoDirector = false;
    m_texto = texto;
    m_id = id;
    m_claveEsperada = ClaveEmpleado(m_e.conexion, id);
    m_hayEleccion = true;
}

void ControlClave::ModoDireccion()
{
    m_modoDirector = true;
    m_texto = u"Director"_s;
    m_claveEsperada = ClaveDirector(m_e.conexion);
    m_hayEleccion = true;
}

QString ControlClave::TextoClave() const
{
    return m_modoDirector ? u"Clave de Director:"_s : u"Clave de Empleado:"_s;
}

ControlClave::Respuesta ControlClave::Confirmar(const QString& tecleado)
{
    // A password that could not be read matches nothing. The comparison reads
    // both texts whole, so its time does not tell how much of the text was right.
    const bool coincide
        = m_hayEleccion && m_claveEsperada.has_value() && ClavesIguales(tecleado, *m_claveEsperada);
    if (!coincide) {
        ++m_intentosFallidos;
        if (m_intentosFallidos >= kIntentosMaximos)
            return {Resultado::Termina, MenuTrasLogin(m_e.estado.TipoPrograma)};
        m_e.mensajes.show(u"Contraseña"_s, u"Clave de empleado incorrecta, por favor verifique su clave."_s,
                          MessageIcon::Information);
        return {Resultado::Incorrecta, MenuTrasLogin(m_e.estado.TipoPrograma)};
    }

    RunState& estado = m_e.estado;
    estado.UsuarioActual = m_texto;
    estado.EmpleadoActual = m_modoDirector ? -1 : m_id.trimmed().toInt();

    const auto escritor = m_e.componentes.nuevoEscritor(m_e.conexion);
    escritor->Update(m_e.conexion, u"opciones_terminal"_s,
                     u"empleado="_s + QString::number(estado.EmpleadoActual) + u'|', estado.NombreTienda, 0,
                     BoundCondition {u"identificador = ?"_s, {estado.IdentificadorTerminal}}, 0, QString(),
                     QString(), QString());
    return {Resultado::Entra, MenuTrasLogin(estado.TipoPrograma)};
}
