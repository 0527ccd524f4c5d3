#include "gui/Carousel.h"

#include <algorithm>

Carousel::Carousel(Frame first, Frame second, int photoCount)
    : m_frames {first, second}
    , m_photoCount(photoCount)
{ }

Carousel::Step Carousel::Tick()
{
    if (m_pause <= kMaxPause) {
        ++m_pause;
        return {};
    }
    for (Frame& frame : m_frames)
        frame.left -= kStep;
    const Frame& front = m_frames.at(m_front);
    if (front.left + front.width <= 0) {
        Step step = CambiarPanel();
        step.moved = true;
        return step;
    }
    Step step;
    step.moved = true;
    return step;
}

void Carousel::countPause(int ticks)
{
    if (ticks > 0 && m_pause <= kMaxPause)
        m_pause = std::min(m_pause + ticks, kMaxPause + 1);
}

Carousel::Step Carousel::CambiarPanel()
{
    const Frame& behind = m_frames.at(MarcoDetras());
    m_frames.at(m_front).left = behind.left + behind.width;
    m_front = MarcoDetras();

    Step step;
    step.change = true;
    if (m_photoCount > 2) {
        step.photo = m_nextPhoto;
        step.photoFrame = MarcoDetras();
        ++m_nextPhoto;
        if (m_nextPhoto > m_photoCount)
            m_nextPhoto = 1;
    }
    m_pause = 0;
    return step;
}

void Carousel::Escalar(double factor)
{
    for (Frame& frame : m_frames) {
        frame.left *= factor;
        frame.width *= factor;
    }
}
