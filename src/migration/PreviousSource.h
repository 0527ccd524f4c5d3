#pragma once

#include <QString>
#include <QVariantList>

// A connection of its own to one of the earlier programs' ODBC data sources
// (Qt's ODBC driver), opened for one short task and dropped afterwards.
class PreviousSource
{
public:
    // "dsn=<nombre>;pwd=<clave>;": the password between braces when it holds
    // characters that would end or change the item.
    static QString connectionString(const QString& dsn, const QString& key);

    // Whether the data source counts as present: the open succeeds, or fails
    // with anything but a connection failure (the data source does not exist,
    // its driver cannot be loaded or cannot connect). The test connection is
    // dropped at once.
    static bool Presente(const QString& connString);

    // Opens the data source; throws DbError with the driver's message (never
    // the connection string, which holds the password).
    explicit PreviousSource(const QString& connString);
    ~PreviousSource();
    PreviousSource(const PreviousSource&) = delete;
    PreviousSource& operator=(const PreviousSource&) = delete;

    // Number of rows `sqlText` returns (through count(*)); values bound to its
    // "?" placeholders. Throws DbError.
    qint64 countRows(const QString& sqlText, const QVariantList& values = {});

private:
    QString m_name;
};
