#include "menu/AnimacionesMenu.h"

#include <algorithm>

std::optional<DeslizamientoBoton::Colocacion>
DeslizamientoBoton::Cargar(const QString& imagen, double leftImagen, double anchoImagen, double leftTexto)
{
    std::optional<Colocacion> anterior;
    if (!m_boton.isEmpty() && m_boton != imagen)
        anterior = Colocacion {m_boton, m_destino};
    const bool nuevo = m_boton != imagen;
    m_boton = imagen;
    m_destino = leftTexto - (anchoImagen - kSolape);
    if (nuevo)
        m_left = std::max(leftImagen, m_destino + kRecorrido);
    m_activo = true;
    return anterior;
}

std::optional<DeslizamientoBoton::Colocacion> DeslizamientoBoton::Mover()
{
    if (!m_activo)
        return std::nullopt;
    // The designed pictures sit a little left of their destination, so a
    // plain equality test would never stop them: stop at the step that
    // reaches or passes it.
    if (m_left - kPaso <= m_destino) {
        m_left = m_destino;
        m_activo = false;
    } else {
        m_left -= kPaso;
    }
    return Colocacion {m_boton, m_left};
}

void DeslizamientoAviso::Iniciar(bool mostrando, double topActual)
{
    if (!m_activo)
        m_top = topActual;
    m_mostrando = mostrando;
    m_activo = true;
}

std::optional<DeslizamientoAviso::Paso> DeslizamientoAviso::Mover(double altoMarco, double altoPanel)
{
    if (!m_activo)
        return std::nullopt;
    if (m_mostrando) {
        const double reposo = altoMarco - altoPanel - kMargen;
        m_top = std::max(m_top - kPaso, reposo);
        if (m_top <= reposo) {
            m_top = reposo;
            m_activo = false;
        }
        return Paso {m_top, true};
    }
    m_top = std::min(m_top + kPaso, altoMarco);
    if (m_top >= altoMarco) {
        m_top = altoMarco;
        m_activo = false;
        return Paso {m_top, false};
    }
    return Paso {m_top, true};
}
