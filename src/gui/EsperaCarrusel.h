#pragma once

#include "gui/Carrusel.h"

#include <QTimer>

// The wait of a strip's timer. Through the strip's pause nothing moves, so the
// timer waits the whole rest of the pause in one interval
// (Carrusel::TicksHastaMover) instead of waking at every tick; when it fires,
// the ticks of the wait before its last one are counted as pause
// (Carrusel::ContarPausa) and the last one is the strip's own tick. The strip
// then moves tick for tick exactly as with a timer firing at every tick.
class EsperaCarrusel
{
public:
    explicit EsperaCarrusel(QTimer& temporizador)
        : m_temporizador(temporizador)
    { }

    // The next wait: `ticks` ticks of the strip. The interval is set only when
    // it changes, since setting it restarts the timer.
    void Esperar(int ticks)
    {
        m_ticks = ticks;
        if (m_temporizador.interval() != ticks * Carrusel::kIntervaloMs)
            m_temporizador.setInterval(ticks * Carrusel::kIntervaloMs);
    }

    // The ticks of the wait that has just ended before its last one.
    int TicksPrevios() const { return m_ticks - 1; }

private:
    QTimer& m_temporizador;
    int m_ticks = 1;
};
