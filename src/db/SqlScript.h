#pragma once

#include <QString>
#include <QStringList>

class Connection;

// Scripts of several statements in the suite's Jet dialect (schema fixtures,
// demo data): statements separated by ";", with "--" and "/* */" comments.
namespace SqlScript {

// The statements of a script, comments removed and trimmed; empty statements
// are dropped. A ";" inside a literal or a quoted name does not split.
QStringList splitStatements(const QString& script);

// Runs every statement of the script through Connection::execute, in order;
// the first failure throws DbError and the rest is not run.
void runScript(Connection& connection, const QString& script);

} // namespace SqlScript
