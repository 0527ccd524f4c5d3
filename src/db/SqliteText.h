#pragma once

class QSqlDatabase;

// Text comparison on a SQLite connection as the suite's original database
// makes it: without regard to letter case over the whole alphabet ("Ñ" equals
// "ñ", "Á" equals "á"), while an accent still counts ("á" is not "a").
// SQLite's own NOCASE and LIKE fold only the ASCII letters.
namespace SqliteText {

// The collation the translator names in the comparisons it rewrites.
inline constexpr char kCollation[] = "portalyx_texto";

// Registers on the connection's handle the collation kCollation and a like()
// that folds case the same way (it replaces SQLite's own for this connection
// only; nothing is written into the database file). Throws DbError when the
// handle cannot be reached.
void install(const QSqlDatabase& db);

} // namespace SqliteText
