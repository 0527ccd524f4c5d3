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
