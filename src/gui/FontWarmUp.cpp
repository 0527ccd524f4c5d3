#include "gui/FontWarmUp.h"

#include "common/IgnoreFailure.h"
#include "common/LogCategories.h"

#include <fontconfig/fontconfig.h>
#include <system_error>

FontWarmUp::FontWarmUp()
{
    // What Qt's font database does first: load the configuration files and
    // the font folders' caches (all of fontconfig's costly start).
    ignoreFailure<std::system_error>(lcStartup(), "Sin hilo libre: Qt carga las fuentes al necesitarlas",
                                     [this] { m_done = std::async(std::launch::async, [] { FcInit(); }); });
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
