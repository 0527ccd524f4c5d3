#pragma once

#include "gui/Carousel.h"

#include <QTimer>

// The wait of a strip's timer. Through the strip's pause nothing moves, so the
// timer waits the whole rest of the pause in one interval
// (Carousel::ticksUntilMove) instead of waking at every tick; when it fires,
// the ticks of the wait before its last one are counted as pause
// (Carousel::countPause) and the last one is the strip's own tick. The strip
// then moves tick for tick exactly as with a timer firing at every tick.
class CarouselWait
{
public:
    explicit CarouselWait(QTimer& timer)
        : m_timer(timer)
    { }

    // The next wait: `ticks` ticks of the strip. The interval is set only when
    // it changes, since setting it restarts the timer.
    void waitFor(int ticks)
    {
        m_ticks = ticks;
        if (m_timer.interval() != ticks * Carousel::kIntervalMs)
            m_timer.setInterval(ticks * Carousel::kIntervalMs);
    }

    // The ticks of the wait that has just ended before its last one.
    int previousTicks() const { return m_ticks - 1; }

private:
    QTimer& m_timer;
    int m_ticks = 1;
};
