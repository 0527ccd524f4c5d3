#pragma once

#include "db/DbError.h"

#include <QSqlError>
#include <QString>

#include <optional>

// The text of a database error as a technician reads it: the driver's
// description followed by the database's own message.
inline QString sqlErrorText(const QSqlError& error)
{
    const QString driver = error.driverText().trimmed();
    const QString database = error.databaseText().trimmed();
    if (driver.isEmpty() || database.isEmpty() || driver == database)
        return driver.isEmpty() ? database : driver;
    return driver + QLatin1String(": ") + database;
}

// SQLite's primary result code from a driver's native code; none when the
// code is not SQLite's (PostgreSQL's SQLSTATE has five characters, digits only
// for many, such as 23505 or 53100).
inline std::optional<int> sqliteResultCode(const QString& code)
{
    bool numeric = false;
    const int value = code.size() < 5 ? code.toInt(&numeric) : 0;
    if (!numeric)
        return std::nullopt;
    return value & 0xff;
}

// When `error` came from the machine and not from the database's content: a
// short Spanish phrase saying what happened; empty otherwise. SQLite gives its
// result code, PostgreSQL its SQLSTATE; a lost server connection has neither.
inline QString machineFaultCause(const QSqlError& error)
{
    using namespace Qt::StringLiterals;
    if (!error.isValid())
        return {};
    const QString code = error.nativeErrorCode();
    if (const std::optional<int> sqlite = sqliteResultCode(code)) {
        switch (*sqlite) {
        case 13: // SQLITE_FULL
            return u"el disco está lleno"_s;
        case 10: // SQLITE_IOERR
            return u"el disco ha dado un error de lectura o escritura"_s;
        case 8: // SQLITE_READONLY
            return u"el archivo de la base de datos es de solo lectura"_s;
        case 14: // SQLITE_CANTOPEN
            return u"no se puede abrir el archivo de la base de datos"_s;
        case 7: // SQLITE_NOMEM
            return u"falta memoria"_s;
        case 11: // SQLITE_CORRUPT
        case 26: // SQLITE_NOTADB
            return u"el archivo de la base de datos está dañado"_s;
        default:
            return {};
        }
    }
    if (code == u"53100"_s)
        return u"el disco del servidor está lleno"_s;
    if (code.startsWith(u"53"_s))
        return u"al servidor le faltan recursos"_s;
    if (code.startsWith(u"58"_s) || code.startsWith(u"XX"_s))
        return u"el servidor ha dado un error de lectura o escritura"_s;
    if (code == u"25006"_s)
        return u"la base de datos es de solo lectura"_s;
    if (code.startsWith(u"08"_s) || code.startsWith(u"57P"_s) || error.type() == QSqlError::ConnectionError)
        return u"se ha perdido la conexión con la base de datos"_s;
    if (code.isEmpty()) {
        const QString text = error.databaseText() + u' ' + error.driverText();
        for (const QString& lost : {u"server closed the connection"_s, u"no connection to the server"_s,
                                    u"terminating connection"_s, u"connection to server"_s,
                                    u"could not receive data"_s, u"could not send data"_s})
            if (text.contains(lost, Qt::CaseInsensitive))
                return u"se ha perdido la conexión con la base de datos"_s;
    }
    return {};
}

// When `error` came from the data (a text too long for its field, a repeated
// key, an empty required field, a missing table or column, a record another
// workstation holds): a short Spanish phrase; empty otherwise.
inline QString contentFaultCause(const QSqlError& error)
{
    using namespace Qt::StringLiterals;
    if (!error.isValid())
        return {};
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText() + u' ' + error.driverText();
    if (const std::optional<int> sqlite = sqliteResultCode(code)) {
        switch (*sqlite) {
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            return u"otro puesto está usando la base de datos; vuelva a intentarlo"_s;
        case 18: // SQLITE_TOOBIG
            return u"un dato es demasiado grande"_s;
        case 19: // SQLITE_CONSTRAINT
            if (text.contains(u"UNIQUE"_s) || text.contains(u"PRIMARY KEY"_s))
                return u"ya existe un registro con la misma clave"_s;
            if (text.contains(u"NOT NULL"_s))
                return u"falta un dato obligatorio"_s;
            return u"un dato no cumple las reglas de la base de datos"_s;
        case 20: // SQLITE_MISMATCH
            return u"un dato no es del tipo de su campo"_s;
        default:
            break;
        }
        if (text.contains(u"no such table"_s))
            return u"falta una tabla en la base de datos"_s;
        if (text.contains(u"no such column"_s) || text.contains(u"has no column"_s))
            return u"falta un campo en la base de datos"_s;
        return {};
    }
    // PostgreSQL's SQLSTATE: the exact code first, then its two-character class.
    static const struct
    {
        QStringView code;
        QStringView phrase;
    } sqlStates[] = {
        {u"22001", u"un texto es más largo de lo que admite su campo"},
        {u"22003", u"un número está fuera del margen de su campo"},
        {u"22", u"un dato no es válido para su campo"},
        {u"23505", u"ya existe un registro con la misma clave"},
        {u"23502", u"falta un dato obligatorio"},
        {u"23", u"un dato no cumple las reglas de la base de datos"},
        {u"42P01", u"falta una tabla en la base de datos"},
        {u"42703", u"falta un campo en la base de datos"},
        {u"55P03", u"otro puesto está usando la base de datos; vuelva a intentarlo"},
        {u"40P01", u"otro puesto está usando la base de datos; vuelva a intentarlo"},
        {u"40001", u"otro puesto está usando la base de datos; vuelva a intentarlo"},
        {u"42501", u"el usuario de la base de datos no tiene permiso"},
        {u"28000", u"el usuario de la base de datos no tiene permiso"},
        {u"28P01", u"el usuario de la base de datos no tiene permiso"},
    };
    for (const auto& state : sqlStates) {
        if (state.code.size() == 5 ? code == state.code : code.startsWith(state.code))
            return state.phrase.toString();
    }
    return {};
}

// The DbError of a failed statement: the driver's text, with what happened in Spanish.
inline DbError dbErrorFrom(const QSqlError& error)
{
    return DbError(sqlErrorText(error), machineFaultCause(error), contentFaultCause(error));
}
