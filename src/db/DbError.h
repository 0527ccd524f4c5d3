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

// The shop's database cannot be reached now: the connection was lost and
// could not be opened again within a few seconds. `firstOfOutage` is true for
// the first such error since the database was last reached, so that work
// repeated in the background (timers) tells the user once, not at every turn.
class DbUnreachable : public DbError
{
public:
    DbUnreachable(QString text, bool firstOfOutage)
        : DbError(std::move(text), QStringLiteral("no se puede conectar con la base de datos"))
        , m_firstOfOutage(firstOfOutage)
    { }

    bool firstOfOutage() const noexcept { return m_firstOfOutage; }

    QString userText() const override
    {
        using namespace Qt::StringLiterals;
        return u"No se puede conectar ahora con la base de datos de la tienda. Compruebe que el servidor "
               "está encendido y que la red funciona, y vuelva a intentarlo dentro de un momento."
               "\n\nDetalle técnico: "_s
            + text();
    }

private:
    bool m_firstOfOutage;
};
