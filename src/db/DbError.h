#pragma once

#include "common/Error.h"

// A database failure; text() is the database's own message.
class DbError : public Error
{
public:
    using Error::Error;
};
