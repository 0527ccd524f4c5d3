#include "gui/Carousel.h"

#include <algorithm>

Carousel::Carousel(Marco firstValue, Marco second, int photoCount)
    : m_marcos {firstValue, second}
    , m_photoCount(photoCount)
{ }

Carousel::Step Carousel::Tick()
{
    if (m_pause <= kMaxPause) {
        ++m_pause;
        return {};
    }
    for (Marco& marco : m_marcos)
        marco.left -= kStep;
    const Marco& front = m_marcos.at(m_front);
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
    const Marco& behind = m_marcos.at(MarcoDetras());
    m_marcos.at(m_front).left = behind.left + behind.width;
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
    for (Marco& marco : m_marcos) {
        marco.left *= factor;
        marco.width *= factor;
    }
}
