#pragma once

#include "db/ConnectionParams.h"

#include <QList>
#include <QString>

// Rewrites a statement written in the suite's Access (Jet) SQL dialect for the
// backend, the way the original driver understood it. Tokenizer based: string
// literals, quoted names and comments are never rewritten.
//
// Both backends: "delete * from" -> "delete from"; "select ... into N from S"
// -> "create table N as select ... from S"; true/false -> -1/0 (the suite
// stores true as -1); #dd/mm/yyyy# -> 'yyyy-mm-dd'; a literal right after a
// column's type is its default ("bit false", "long -1").
// SQLite keeps the Jet type names, which it accepts and reports back as
// declared, except memo -> text and AUTOINCREMENT -> integer primary key
// autoincrement. PostgreSQL gets its own types (columnType()), "like" becomes
// "ilike" (Jet compares without case) and [name] becomes a folded "name".
// Types are rewritten only where a column is defined: create table, add
// column, alter column.
//
// Text compares without regard to case, as in Jet: a comparison "=", "<>" or
// "in (...)" between a column and a string literal or a "?" bound to a text
// becomes "lower(a::text) = lower(b)" on PostgreSQL and names SqliteText's
// collation on SQLite, where "order by" a column names it too (on SQLite a
// collation leaves numbers alone; PostgreSQL refuses one on them). Comparisons
// with numbers, and between two columns, stay as written, so key look-ups keep
// their indexes; so do definitions (create, alter), which other programs read.
// "like" ignores case through "ilike" and SqliteText's like().
//
// "alter table T alter column C <type>" on SQLite cannot be expressed as one
// statement; parseAlterColumn() recognises it, translate() leaves it unchanged
// and the Connection rebuilds the table.
namespace JetTranslator {

// `textParameters` tells, for each "?" in order, whether its bound value is a text.
QString translate(const QString& jetSql, Backend backend, const QList<bool>& textParameters = {});

struct AlterColumn
{
    QString table;
    QString column;
    QString jetType; // as written, e.g. "double", "text(100)"
};
// Parses "alter table T alter column C type [null]"; false when the statement
// is not of that form. Names come back without their quotes or brackets.
bool parseAlterColumn(const QString& jetSql, AlterColumn& out);

struct SelectInto
{
    QString table; // the new table
    QString source; // the table copied
    QString select; // the statement without its "into" clause
};
// Parses "select * into N from S ..." (a copy of a whole table's columns);
// false when the statement is not of that form. Names come back without
// their quotes or brackets. SQLite's "create table ... as select" would give
// the copy generic column types, so the Connection creates it itself.
bool parseSelectInto(const QString& jetSql, SelectInto& out);

// The column type of the target backend for a Jet type name ("long", "text(50)", "bit", ...).
QString columnType(const QString& jetType, Backend backend);

} // namespace JetTranslator
