#pragma once

#include <QSqlError>
#include <QString>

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

// When `error` came from the machine and not from the database's content: a
// short Spanish phrase saying what happened; empty otherwise. SQLite gives its
// result code, PostgreSQL its SQLSTATE; a lost server connection has neither.
inline QString machineFaultCause(const QSqlError& error)
{
    using namespace Qt::StringLiterals;
    if (!error.isValid())
        return {};
    const QString code = error.nativeErrorCode();
    bool numeric = false;
    const int sqlite = code.toInt(&numeric) & 0xff;
    if (numeric) {
        switch (sqlite) {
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
