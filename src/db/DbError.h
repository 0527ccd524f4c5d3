#pragma once

#include "common/Error.h"

// A database failure; text() is the database's own message, as its driver
// gives it (often in English).
class DbError : public Error
{
public:
    explicit DbError(QString text, QString machineCause = {}, QString cause = {})
        : Error(std::move(text))
        , m_machineCause(std::move(machineCause))
        , m_cause(std::move(cause))
    { }

    // When the failure came from the machine and not from the database's
    // content (a full disk, a read or write error, a read-only file, a lost
    // connection): what happened, in a short Spanish phrase ("el disco está
    // lleno"). Empty otherwise.
    const QString& machineCause() const noexcept { return m_machineCause; }

    // What happened in Spanish, from the machine or from the data ("un texto
    // es más largo de lo que admite su campo"); empty when not known.
    const QString& cause() const noexcept { return m_machineCause.isEmpty() ? m_cause : m_machineCause; }

    // The driver's own text never reaches the user alone: a Spanish sentence
    // says what failed, and the driver's text follows for the technician.
    QString userText() const override
    {
        using namespace Qt::StringLiterals;
        const QString what = cause().isEmpty() ? u"Error en la base de datos."_s
                                               : u"Error en la base de datos: "_s + cause() + u'.';
        return what + u"\n\nDetalle técnico: "_s + text();
    }

private:
    QString m_machineCause;
    QString m_cause;
};
