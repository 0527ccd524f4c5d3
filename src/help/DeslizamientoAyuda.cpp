#include "help/DeslizamientoAyuda.h"

void DeslizamientoAyuda::Colocar(double altoAparcado, double referenciaIzquierda, double anchoFormulario,
                                 bool restar30)
{
    m_posicion.Top = altoAparcado;
    m_posicion.Left = restar30 ? referenciaIzquierda - 30 : referenciaIzquierda;
    m_posicion.Width = anchoFormulario - m_posicion.Left - 150;
}

void DeslizamientoAyuda::Mostrar(double anchoFormulario, double altoFormulario, double referenciaIzquierda,
                                 double referenciaAlto)
{
    m_visible = true;
    m_posicion.Width = anchoFormulario - referenciaIzquierda;
    m_posicion.Height = altoFormulario - referenciaAlto;
    m_posicion.Left = anchoFormulario - m_posicion.Width - 100;
    m_posicion.Top = altoFormulario;
    m_temporizador = true;
}

void DeslizamientoAyuda::Ajustar(double anchoFormulario, double altoFormulario, double referenciaIzquierda,
                                 double referenciaAlto, double objetivo)
{
    m_posicion.Width = anchoFormulario - referenciaIzquierda;
    m_posicion.Height = altoFormulario - referenciaAlto;
    m_posicion.Left = anchoFormulario - m_posicion.Width - 100;
    if (m_visible && !m_temporizador)
        m_posicion.Top = objetivo;
}

void DeslizamientoAyuda::Tick(double objetivo, double altoFormulario)
{
    if (!m_temporizador)
        return;
    if (m_visible) {
        if (m_posicion.Top > objetivo) {
            m_posicion.Top -= kPaso;
        } else {
            m_posicion.Top = objetivo;
            m_temporizador = false;
        }
    } else {
        if (m_posicion.Top >= altoFormulario) {
            m_posicion.Top = altoFormulario;
            m_temporizador = false;
        } else {
            m_posicion.Top += kPaso;
        }
    }
}

void DeslizamientoAyuda::Aviso(bool cerrado)
{
    if (!cerrado)
        return;
    m_visible = false;
    m_temporizador = true;
}
