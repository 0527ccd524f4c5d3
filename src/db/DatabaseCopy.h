#pragma once

#include "db/Connection.h"

class Clock;
class ProcessLauncher;

#include <QString>

// Consistent copies of a live database, safe while other connections write.
// Every copy is marked as the program's (SQLite copies carry kCopyMark as
// their header's application id; PostgreSQL copies are pg_dump archives, which
// carry their own header), and a copy only ever replaces a file so marked:
// any other file that happens to have a copy's name is left alone. A copy is
// exactly as private as what it copies: a SQLite copy takes the database
// file's permissions, an archive is readable by its owner only (and by the
// group of a folder shared through its set-group-id bit). While it is being
// written it is readable by its owner only.
namespace DatabaseCopy {

inline constexpr quint32 kCopyMark = 0x50595843; // "PYXC"

// SQLite: SQLite's online backup into a temporary name beside the target
// (one read transaction: a consistent snapshot), the copy marked, integrity
// check, then rename onto `targetFile`. PostgreSQL: pg_dump -Fc into
// `targetFile` the same way. With `requiredTable`, a SQLite copy that does
// not hold that table is refused. Throws DbError on failure, or when the
// target exists and is not a copy (isCopy), and leaves no partial file behind.
// `processes` runs pg_dump; the password goes through its environment.
// Temporary files of copies cut short, not written to for an hour by `clock`,
// are removed first.
void snapshot(const ConnectionParams& source, const QString& targetFile, ProcessLauncher& processes,
              const Clock& clock, const QString& requiredTable = {});

// A plain copy of a finished copy `copyFile` onto `targetFile`, with the same
// guarantees: complete or not at all, the same permissions, and only over a
// file that is a copy. Throws DbError on failure.
void copyFinished(const QString& copyFile, const QString& targetFile, const Clock& clock);

// True when `file` is a copy this program wrote (see above).
bool isCopy(const QString& file);

// Removes a SQLite file and its journals (-journal, -wal, -shm), if there.
void removeWithJournals(const QString& file);

} // namespace DatabaseCopy
