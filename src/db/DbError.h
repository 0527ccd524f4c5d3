#pragma once

#include "common/Error.h"

// A database failure; text() is the database's own message.
class DbError : public Error
{
public:
    explicit DbError(QString text, QString machineCause = {})
        : Error(std::move(text))
        , m_machineCause(std::move(machineCause))
    {
    }

    // When the failure came from the machine and not from the database's
    // content (a full disk, a read or write error, a read-only file, a lost
    // connection): what happened, in a short Spanish phrase ("el disco está
    // lleno"). Empty otherwise.
    const QString& machineCause() const noexcept { return m_machineCause; }

private:
    QString m_machineCause;
};
