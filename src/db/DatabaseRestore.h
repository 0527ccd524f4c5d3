#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>

#include <optional>

class Clock;
class ProcessLauncher;

// Putting a shop database back as one of its copies (DatabaseCopy) has it.
// Everything here is all or nothing: a failure, or the process killed half
// way, leaves the database as it was.
namespace DatabaseRestore {

// The engine a file is a copy of, from its header: a SQLite file or a
// pg_dump archive. Nullopt for anything else (missing, unreadable, garbage).
std::optional<Backend> engineOf(const QString& file);

// The full check of a copy before it is used: one of the program's copies
// (DatabaseCopy::isCopy) of `backend`, read whole, and holding
// `requiredTable` (unless empty). SQLite: integrity_check on the file opened read-only.
// PostgreSQL: pg_restore lists the archive and reads every byte of it.
// Throws DbError with a Spanish text saying what is wrong.
void checkCopy(const QString& file, Backend backend, const QString& requiredTable,
               ProcessLauncher& processes);

// SQLite: writes the copy into the shop's own file through SQLite's online
// backup, in one write transaction under the file's lock, so that another
// connection that holds the file open sees the restored shop (never a file
// swapped away under it) and a restore cut short is rolled back by SQLite's
// journal. The restored file keeps the shop's own application id and journal
// mode, not the copy's mark. `clock` dates leftover temporary files.
void restoreSqlite(const QString& copyFile, const QString& shopFile, const Clock& clock);

// PostgreSQL: the archive written into the database in one transaction
// (psql --single-transaction over pg_restore's script): the tables the
// connecting role owns in the schema "public" are dropped first, so that
// nothing made after the copy is left, then the archive's are made and
// filled. A lock held by another session fails the restore after a bounded
// wait instead of hanging.
void restorePostgres(const ConnectionParams& shop, const QString& archive, ProcessLauncher& processes);

// The other sessions on the open PostgreSQL connection's database, each as
// its application name and client address ("portalyx CAJA1 (192.168.1.20)").
QStringList otherSessions(Connection& connection);

} // namespace DatabaseRestore
