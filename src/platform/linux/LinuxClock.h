#pragma once

#include "platform/Clock.h"

class LinuxClock : public Clock
{
public:
    QDateTime now() const override;
    // For short pauses only: the calling thread does nothing meanwhile.
    void sleep(std::chrono::milliseconds duration) override;
};
