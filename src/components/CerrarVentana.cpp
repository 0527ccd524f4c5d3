#include "components/CerrarVentana.h"

#include "platform/Platform.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

void CerrarVentana(Platform& platform, const QString& title)
{
    if (!platform.windows.isWindowOpen(title))
        return;
    // A window that takes longer than this to close is left to itself, so a
    // hung module never hangs the program.
    platform.windows.closeWindow(title, 5s);
    QCoreApplication::processEvents();
}
