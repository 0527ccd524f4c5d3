#pragma once

#include "db/ConnectionParams.h"

#include <QString>

// Rewrites a statement written in the suite's Access (Jet) SQL dialect for the
// backend, the way the original driver understood it. Tokenizer based: string
// literals, quoted names and comments are never rewritten.
// "alter table T alter column C <type>" on SQLite cannot be expressed as one
// statement; isAlterColumn() recognises it and the Connection rebuilds the table.
namespace JetTranslator {

QString translate(const QString& jetSql, Backend backend);

struct AlterColumn
{
    QString table;
    QString column;
    QString jetType; // as written, e.g. "double", "text(100)"
};
// Parses "alter table T alter column C type"; false when the statement is not of that form.
bool parseAlterColumn(const QString& jetSql, AlterColumn& out);

// The column type of the target backend for a Jet type name ("long", "text(50)", "bit", ...).
QString columnType(const QString& jetType, Backend backend);

} // namespace JetTranslator
