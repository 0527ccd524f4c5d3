#pragma once

#include <chrono>
#include <functional>

class Clock;

// Waits, before the program ends, for work that must not be cut short (the
// day's copies): `wait` blocks until the work is done and runs on a thread
// of its own, while this thread keeps the windows alive. After
// `beforeShow` a small window tells the user what is awaited. The wait
// ends after about `limit` whatever happens (a copy cut short is never left
// under its name). True when the work ended in time.
bool waitAtExit(Clock& clock, const std::function<void()>& wait, std::chrono::milliseconds limit,
                std::chrono::milliseconds beforeShow);
