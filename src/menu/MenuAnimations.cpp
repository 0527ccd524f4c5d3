#include "menu/MenuAnimations.h"

#include <algorithm>

std::optional<ButtonSlide::Placement> ButtonSlide::load(const QString& imagen, double leftImagen,
                                                        double anchoImagen, double leftTexto)
{
    std::optional<Placement> anterior;
    if (!m_button.isEmpty() && m_button != imagen)
        anterior = Placement {m_button, m_target};
    const bool nuevo = m_button != imagen;
    m_button = imagen;
    m_target = leftTexto - (anchoImagen - kOverlap);
    if (nuevo)
        m_left = std::max(leftImagen, m_target + kTravel);
    m_active = true;
    return anterior;
}

std::optional<ButtonSlide::Placement> ButtonSlide::advance()
{
    if (!m_active)
        return std::nullopt;
    // The designed pictures sit a little left of their destination, so a
    // plain equality test would never stop them: stop at the step that
    // reaches or passes it.
    if (m_left - kStep <= m_target) {
        m_left = m_target;
        m_active = false;
    } else {
        m_left -= kStep;
    }
    return Placement {m_button, m_left};
}

void NoticeSlide::start(bool mostrando, double topActual)
{
    if (!m_active)
        m_top = topActual;
    m_showing = mostrando;
    m_active = true;
}

std::optional<NoticeSlide::Step> NoticeSlide::advance(double altoMarco, double altoPanel)
{
    if (!m_active)
        return std::nullopt;
    if (m_showing) {
        const double reposo = altoMarco - altoPanel - kMargin;
        m_top = std::max(m_top - kStep, reposo);
        if (m_top <= reposo) {
            m_top = reposo;
            m_active = false;
        }
        return Step {m_top, true};
    }
    m_top = std::min(m_top + kStep, altoMarco);
    if (m_top >= altoMarco) {
        m_top = altoMarco;
        m_active = false;
        return Step {m_top, false};
    }
    return Step {m_top, true};
}
