#pragma once

#include <chrono>
#include <future>

// Fontconfig reads its configuration files and every font folder's cache the
// first time anything asks it for a font: in a Qt program that is the first
// control with text, on the application's thread while the first form is
// built, some 24 million instructions. FontWarmUp has a thread of its
// own do that reading at the very start, while the application's thread
// sets Qt up and does the start's database work, so that Qt's font database
// finds fontconfig ready. The thread calls fontconfig only (thread-safe),
// never Qt.
//
// Fontconfig does not make a second caller wait while the first one loads:
// each loads a configuration of its own and all but one are thrown away. So
// before Qt first asks for a font the application's thread calls
// waitUntilReady(), which waits for the thread a bounded time and then lets
// fontconfig do the rest itself.
class FontWarmUp
{
public:
    FontWarmUp();
    // Waits for the thread, as wait() does.
    ~FontWarmUp();

    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Waits until the thread has loaded fontconfig, at most `limit`. True when
    // it has (or when no thread could be started: there is nothing to wait for).
    bool waitUntilReady(std::chrono::milliseconds limit);
    // Waits until the thread has ended. Qt destroys fontconfig's configuration
    // with the application object: the thread must be done before that.
    void wait();

private:
    std::future<void> m_done;
};
