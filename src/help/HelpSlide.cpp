#include "help/HelpSlide.h"

void HelpSlide::place(double altoAparcado, double referenciaIzquierda, double anchoFormulario, bool restar30)
{
    m_position.Top = altoAparcado;
    m_position.Left = restar30 ? referenciaIzquierda - 30 : referenciaIzquierda;
    m_position.Width = anchoFormulario - m_position.Left - 150;
}

void HelpSlide::showForm(double anchoFormulario, double altoFormulario, double referenciaIzquierda,
                         double referenciaAlto)
{
    m_visible = true;
    m_position.Width = anchoFormulario - referenciaIzquierda;
    m_position.Height = altoFormulario - referenciaAlto;
    m_position.Left = anchoFormulario - m_position.Width - 100;
    m_position.Top = altoFormulario;
    m_timer = true;
}

void HelpSlide::adjust(double anchoFormulario, double altoFormulario, double referenciaIzquierda,
                       double referenciaAlto, double target)
{
    m_position.Width = anchoFormulario - referenciaIzquierda;
    m_position.Height = altoFormulario - referenciaAlto;
    m_position.Left = anchoFormulario - m_position.Width - 100;
    if (m_visible && !m_timer)
        m_position.Top = target;
}

void HelpSlide::Tick(double target, double altoFormulario)
{
    if (!m_timer)
        return;
    if (m_visible) {
        if (m_position.Top > target) {
            m_position.Top -= kStep;
        } else {
            m_position.Top = target;
            m_timer = false;
        }
    } else {
        if (m_position.Top >= altoFormulario) {
            m_position.Top = altoFormulario;
            m_timer = false;
        } else {
            m_position.Top += kStep;
        }
    }
}

void HelpSlide::Aviso(bool cerrado)
{
    if (!cerrado)
        return;
    m_visible = false;
    m_timer = true;
}
