#include "menu/MenuAnimations.h"

#include <algorithm>

std::optional<ButtonSlide::Placement> ButtonSlide::load(const QString& image, double pictureLeft,
                                                        double imageWidth, double captionLeft)
{
    std::optional<Placement> previous;
    if (!m_button.isEmpty() && m_button != image)
        previous = Placement {m_button, m_target};
    const bool fresh = m_button != image;
    m_button = image;
    m_target = captionLeft - (imageWidth - kOverlap);
    if (fresh)
        m_left = std::max(pictureLeft, m_target + kTravel);
    m_active = true;
    return previous;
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

void NoticeSlide::start(bool showing, double currentTop)
{
    if (!m_active)
        m_top = currentTop;
    m_showing = showing;
    m_active = true;
}

std::optional<NoticeSlide::Step> NoticeSlide::advance(double frameHeight, double panelHeight)
{
    if (!m_active)
        return std::nullopt;
    if (m_showing) {
        const double idle = frameHeight - panelHeight - kMargin;
        m_top = std::max(m_top - kStep, idle);
        if (m_top <= idle) {
            m_top = idle;
            m_active = false;
        }
        return Step {m_top, true};
    }
    m_top = std::min(m_top + kStep, frameHeight);
    if (m_top >= frameHeight) {
        m_top = frameHeight;
        m_active = false;
        return Step {m_top, false};
    }
    return Step {m_top, true};
}
