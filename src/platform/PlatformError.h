#pragma once

#include "common/Error.h"

// A failure of an operating-system service (a program that cannot be started, ...).
class PlatformError : public Error
{
public:
    using Error::Error;

    // The error of a program that cannot be started, naming it as the caller wrote it.
    static PlatformError programNotStarted(const QString& program)
    {
        return PlatformError(QStringLiteral("No se ha podido iniciar el programa ") + program
                             + QStringLiteral("."));
    }
};
