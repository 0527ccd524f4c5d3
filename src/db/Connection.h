#pragma once

#include "db/ConnectionParams.h"
#include "db/QueryResult.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <optional>

// Counters kept by a Connection, so tests and benchmarks can see what was sent.
struct DbStatistics
{
    std::uint64_t statements = 0; // every statement sent, probes included
    std::uint64_t writes = 0;     // statements that change data or schema
    std::int64_t rowsWritten = 0; // rows reported changed by those statements
};

// Declared type and size of a column, from the database's metadata.
struct ColumnInfo
{
    QString declaredType; // as the database reports it, lower case ("long", "integer", "text(30)", "character varying")
    bool isLongInteger = false; // a 4-byte integer column
    int textSize = -1;          // defined size of a text column, -1 when not a sized text
};

// The single connection to the shop database. Statements are written in the
// suite's Jet dialect and translated for the backend when sent; outside values
// are always bound as parameters ("?" placeholders). Every failure throws
// DbError with the database's own message.
//
// SQLite: opened with mode=rw (a missing file is an error and nothing is
// created), WAL journal, a busy timeout. PostgreSQL: DateStyle ISO, DMY.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const ConnectionParams& params);
    void close();
    bool isOpen() const;
    Backend backend() const;
    const ConnectionParams& params() const;

    // SQLite: the file's full path without its extension; PostgreSQL: the
    // database name. Throws when the connection is not open.
    QString defaultDatabase() const;

    // Runs a statement that returns no rows; returns the number of rows changed.
    int execute(const QString& jetSql, const QVariantList& params = {});
    // Runs a query and fetches all its rows.
    QueryResult query(const QString& jetSql, const QVariantList& params = {});

    // Probes: read no rows.
    // True when the statement prepares and executes (column and table probes).
    bool opens(const QString& jetSql);
    // Exact number of rows the query would return, through count(*).
    qint64 countRows(const QString& jetSql, const QVariantList& params = {});
    // Metadata of a column; nullopt when the table or column does not exist.
    std::optional<ColumnInfo> columnInfo(const QString& table, const QString& column);
    bool tableExists(const QString& table);

    const DbStatistics& statistics() const;
    void resetStatistics();

    // The underlying Qt connection, for the data layer's own helpers (copies, transactions).
    QSqlDatabase& database();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Runs a block as one transaction; rolls back unless commit() was called.
class Transaction
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& m_connection;
    bool m_done = false;
};
