#pragma once

#include "common/Error.h"

// A failure of an operating-system service (a program that cannot be started, ...).
class PlatformError : public Error
{
public:
    using Error::Error;
};
