#pragma once

#include "db/ConnectionParams.h"
#include "db/QueryResult.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// Counters kept by a Connection, so tests and benchmarks can see what was sent.
// One statement per call of execute, query or a probe (column metadata and
// table look-ups included); transaction control and the layer's own helper
// statements (savepoints, the steps of a SQLite table rebuild) are not counted.
struct DbStatistics
{
    std::uint64_t statements = 0; // every statement sent, probes included
    std::uint64_t writes = 0; // statements that change data or schema (execute calls that succeeded)
    std::int64_t rowsWritten = 0; // rows reported changed by those statements (0 for schema changes)
};

// Declared type and size of a column, from the database's metadata.
struct ColumnInfo
{
    QString declaredType; // as the database reports it, lower case ("long", "integer", "text(30)", "character
                          // varying")
    bool isLongInteger = false; // a 4-byte integer column
    int textSize = -1; // defined size of a text column, -1 when not a sized text
};

// The single connection to the shop database. Statements are written in the
// suite's Jet dialect and translated for the backend when sent; outside values
// are always bound as parameters ("?" placeholders). Every failure throws
// DbError with the database's own message.
//
// SQLite: opened with mode=rw (a missing file is an error and nothing is
// created), WAL journal, a busy timeout. PostgreSQL: DateStyle ISO, DMY.
//
// A lost link (the server restarted, the session ended, the file moved away
// for a moment) is opened again through the same parameters by the next
// statement outside a transaction; DbUnreachable when it cannot be. A
// statement is sent again only when it cannot have changed anything.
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
    [[nodiscard]] QString defaultDatabase() const;

    // Runs a statement that returns no rows; returns the number of rows changed
    // (0 for schema changes). On SQLite "alter table T alter column C type"
    // rebuilds the table in one transaction. Bound bool values are written -1/0.
    int execute(const QString& jetSql, const QVariantList& params = {});
    // Runs a query and fetches all its rows.
    // Reads are const: they change nothing a caller can see (the statistics
    // they count are the connection's bookkeeping).
    [[nodiscard]] QueryResult query(const QString& jetSql, const QVariantList& params = {}) const;

    // Probes: read no rows.
    // True when the statement prepares and executes (column and table probes).
    [[nodiscard]] bool opens(const QString& jetSql) const;
    // Exact number of rows the query would return, through count(*).
    [[nodiscard]] qint64 countRows(const QString& jetSql, const QVariantList& params = {}) const;
    // Metadata of a column; nullopt when the table or column does not exist.
    [[nodiscard]] std::optional<ColumnInfo> columnInfo(const QString& table, const QString& column) const;
    [[nodiscard]] bool tableExists(const QString& table) const;

    const DbStatistics& statistics() const;
    void resetStatistics();

    // Called with every statement as it is sent to the database (after the
    // dialect translation, with its bound values), the layer's own transaction
    // and savepoint statements included. For benchmarks that replay what a
    // procedure sent; empty by default.
    using StatementObserver = std::function<void(const QString& sql, const QVariantList& values)>;
    void setStatementObserver(StatementObserver observer);

    // The underlying Qt connection, for the data layer's own helpers (copies, transactions).
    QSqlDatabase& database();

    // True while a Transaction guard is active on this connection. On PostgreSQL
    // every statement and probe then runs in its own savepoint, so that a failing
    // one does not abort the surrounding transaction.
    bool inTransaction() const;

private:
    friend class Transaction;
    friend class WorkstationLock;
    // A nested guard becomes a savepoint of the outer transaction.
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction() noexcept;
    // A lock that belongs to the session is held (WorkstationLock): a lost
    // link is not opened again until it is dropped.
    void holdSessionLock();
    void dropSessionLock() noexcept;
    [[nodiscard]] std::optional<ColumnInfo> columnInfoNow(const QString& table, const QString& column) const;

    struct Private;
    std::unique_ptr<Private> d;
};

// Runs a block as one transaction; rolls back unless commit() was called.
// On SQLite the write lock is taken at the start (BEGIN IMMEDIATE), so that two
// connections that both write wait for each other instead of failing.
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
