#pragma once

#include <QString>

// The guard that keeps every statement the program sends to one statement:
// a name or value that slipped through could otherwise append statements of
// its own (PostgreSQL runs every statement of a text sent without
// parameters, and Qt prepares PostgreSQL statements through such a text too).
namespace SingleStatement {

// True when `sql` holds at most one statement: a ";" outside quotes, names
// and comments may only end it. Read the way the strictest of the two
// engines would split it: a text that either engine could read as two
// statements counts as two, and so does PostgreSQL's dollar quoting, which the
// program never writes.
bool holdsOne(QStringView sql);

// Throws DbError (naming no part of the statement) when `sql` holds more than one.
void require(QStringView sql);

} // namespace SingleStatement
