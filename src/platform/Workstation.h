#pragma once

#include <QString>

// Identity of this computer.
class Workstation
{
public:
    virtual ~Workstation() = default;
    // The computer's network name, stable between runs.
    virtual QString hostName() const = 0;
    // A second stable identity of the computer (from the machine id), "" when unknown.
    virtual QString machineId() const = 0;
    // The program's folder for what it can make again (drawn icons), in the
    // user's cache; "" when the user has none. Not created here.
    virtual QString cacheFolder() const = 0;
    // The program's log file in the user's state folder; "" when the user has none.
    virtual QString logFile() const = 0;
};
