#pragma once

#include <QSqlDatabase>
#include <QString>

// SQLite cannot change a column's type in place. The table is rebuilt the way
// SQLite's documentation describes for other schema changes: a new table with
// the changed definition, the rows copied, the old table dropped, the new one
// renamed, the table's indexes and triggers recreated.
namespace SqliteTableRebuild {

// `createSql` (a CREATE TABLE statement as SQLite stores it) rewritten to create
// `newTable`, with the declared type of `column` (matched without regard to
// case) replaced by `newType`; the column's constraints and all other columns
// are kept. Empty when the statement has no such column.
QString withColumnType(const QString& createSql, const QString& newTable, const QString& column,
                       const QString& newType);

// Changes the declared type of `column` of `table` (names in any case). The
// values are converted by the new column's type affinity as they are copied.
// Must run inside a transaction with foreign key enforcement off; when
// `checkForeignKeys` is set, a violated foreign key afterwards is an error.
// Throws DbError; the caller rolls back.
void changeColumnType(QSqlDatabase& db, const QString& table, const QString& column, const QString& newType,
                      bool checkForeignKeys);

} // namespace SqliteTableRebuild
