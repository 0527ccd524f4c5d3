#pragma once

#include <QString>

struct Platform;

// Asks the top-level window titled exactly `title` (any program's) to close,
// waits until it has handled that (at most a few seconds), then lets pending
// window messages through once. Nothing happens when no window has that title.
void CerrarVentana(Platform& platform, const QString& title);
