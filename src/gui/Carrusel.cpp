#include "gui/Carrusel.h"

#include <algorithm>

Carrusel::Carrusel(Marco primero, Marco segundo, int numeroFotos)
    : m_marcos {primero, segundo}
    , m_numeroFotos(numeroFotos)
{ }

Carrusel::Paso Carrusel::Tick()
{
    if (m_pausa <= kPausaMaxima) {
        ++m_pausa;
        return {};
    }
    for (Marco& marco : m_marcos)
        marco.left -= kPaso;
    const Marco& delante = m_marcos.at(m_delante);
    if (delante.left + delante.width <= 0) {
        Paso paso = CambiarPanel();
        paso.movido = true;
        return paso;
    }
    Paso paso;
    paso.movido = true;
    return paso;
}

void Carrusel::ContarPausa(int ticks)
{
    if (ticks > 0 && m_pausa <= kPausaMaxima)
        m_pausa = std::min(m_pausa + ticks, kPausaMaxima + 1);
}

Carrusel::Paso Carrusel::CambiarPanel()
{
    const Marco& detras = m_marcos.at(MarcoDetras());
    m_marcos.at(m_delante).left = detras.left + detras.width;
    m_delante = MarcoDetras();

    Paso paso;
    paso.cambio = true;
    if (m_numeroFotos > 2) {
        paso.foto = m_siguienteFoto;
        paso.marcoFoto = MarcoDetras();
        ++m_siguienteFoto;
        if (m_siguienteFoto > m_numeroFotos)
            m_siguienteFoto = 1;
    }
    m_pausa = 0;
    return paso;
}

void Carrusel::Escalar(double factor)
{
    for (Marco& marco : m_marcos) {
        marco.left *= factor;
        marco.width *= factor;
    }
}
