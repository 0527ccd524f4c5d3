#pragma once

#include "db/ConnectionParams.h"

#include <QString>

// The guard that keeps every statement the program sends to one statement:
// a name or value that slipped through could otherwise append statements of
// its own (PostgreSQL runs every statement of a text sent without
// parameters, and Qt prepares PostgreSQL statements through such a text too).
namespace SingleStatement {

// True when `sql` holds at most one statement as `backend` reads it: a ";"
// outside quotes, names and comments may only end it. Where the reading is
// in doubt it leans to two: comments end at the first "*/" (PostgreSQL nests
// them, which only makes them longer), and PostgreSQL's dollar quoting,
// which the program never writes, counts as two. SQLite's [name] runs to the
// first "]"; PostgreSQL has no such quoting, nor backquoted names, and reads
// a backslash inside an E'...' string as an escape.
bool holdsOne(QStringView sql, Backend backend);

// Throws DbError (naming no part of the statement) when `sql` holds more than one.
void require(QStringView sql, Backend backend);

} // namespace SingleStatement
