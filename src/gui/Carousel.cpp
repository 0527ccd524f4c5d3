#include "gui/Carousel.h"

#include <algorithm>

Carousel::Carousel(Marco primero, Marco segundo, int numeroFotos)
    : m_marcos {primero, segundo}
    , m_photoCount(numeroFotos)
{ }

Carousel::Step Carousel::Tick()
{
    if (m_pause <= kMaxPause) {
        ++m_pause;
        return {};
    }
    for (Marco& marco : m_marcos)
        marco.left -= kStep;
    const Marco& delante = m_marcos.at(m_front);
    if (delante.left + delante.width <= 0) {
        Step paso = CambiarPanel();
        paso.movido = true;
        return paso;
    }
    Step paso;
    paso.movido = true;
    return paso;
}

void Carousel::countPause(int ticks)
{
    if (ticks > 0 && m_pause <= kMaxPause)
        m_pause = std::min(m_pause + ticks, kMaxPause + 1);
}

Carousel::Step Carousel::CambiarPanel()
{
    const Marco& detras = m_marcos.at(MarcoDetras());
    m_marcos.at(m_front).left = detras.left + detras.width;
    m_front = MarcoDetras();

    Step paso;
    paso.cambio = true;
    if (m_photoCount > 2) {
        paso.foto = m_siguienteFoto;
        paso.marcoFoto = MarcoDetras();
        ++m_siguienteFoto;
        if (m_siguienteFoto > m_photoCount)
            m_siguienteFoto = 1;
    }
    m_pause = 0;
    return paso;
}

void Carousel::Escalar(double factor)
{
    for (Marco& marco : m_marcos) {
        marco.left *= factor;
        marco.width *= factor;
    }
}
