#pragma once

#include <chrono>
#include <functional>

class Clock;

// Waits, before the program ends, for work that must not be cut short (the
// day's copies): `esperar` blocks until the work is done and runs on a thread
// of its own, while this thread keeps the windows alive. After
// `antesDeMostrar` a small window tells the user what is awaited. The wait
// ends after about `limite` whatever happens (a copy cut short is never left
// under its name). True when the work ended in time.
bool waitAtExit(Clock& reloj, const std::function<void()>& esperar, std::chrono::milliseconds limite,
                std::chrono::milliseconds antesDeMostrar);
