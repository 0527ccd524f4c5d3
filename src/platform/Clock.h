#pragma once

#include <QDateTime>

#include <chrono>

// Local time, and a pause. Tests use a fake that moves only when told.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Blocks the calling thread for about `duration`.
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};
