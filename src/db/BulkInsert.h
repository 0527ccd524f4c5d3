#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class Connection;

// Writes many rows into one table of the open connection with bound values,
// many rows per statement, each statement prepared once: the fast way to load
// a table, meant to run inside a Transaction. Table and column names are
// written as the suite names them ([name]) and translated for the backend.
// Values are bound as they come (booleans already as -1/0). A failing
// statement throws DbError.
class BulkInsert
{
public:
    BulkInsert(Connection& connection, const QString& table, const QStringList& columns);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    void add(const QVariantList& row);
    // Writes the rows still waiting.
    void finish();
    qint64 rowsWritten() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
