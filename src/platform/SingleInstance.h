#pragma once

#include <QString>

// Only one copy of the program runs per program type on this computer.
class SingleInstance
{
public:
    virtual ~SingleInstance() = default;
    // True when this process is now the only running copy for the program type;
    // false when another copy already runs. The claim lasts until the process ends.
    virtual bool acquire(const QString& programType) = 0;
};
