#include "gui/FontWarmUp.h"

#include <fontconfig/fontconfig.h>
#include <system_error>

FontWarmUp::FontWarmUp()
{
    try {
        // What Qt's font database does first: load the configuration files and
        // the font folders' caches (all of fontconfig's costly start).
        m_done = std::async(std::launch::async, [] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt loads fontconfig itself when it first needs it.
    }
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

bool FontWarmUp::waitUntilReady(std::chrono::milliseconds limit)
{
    return !m_done.valid() || m_done.wait_for(limit) == std::future_status::ready;
}

void FontWarmUp::wait()
{
    if (m_done.valid())
        m_done.wait();
}
