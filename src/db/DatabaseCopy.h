#pragma once

#include "db/Connection.h"

class ProcessLauncher;

#include <QString>

// Consistent copies of a live database, safe while other connections write.
namespace DatabaseCopy {

// SQLite: SQLite's online backup into a temporary name beside the target
// (one read transaction: a consistent snapshot), integrity check,
// then rename onto `targetFile` (an existing file is replaced). PostgreSQL:
// pg_dump -Fc into `targetFile` the same way. Throws DbError on failure and
// leaves no partial file behind.
// `processes` runs pg_dump; the password goes through its environment.
void snapshot(const ConnectionParams& source, const QString& targetFile, ProcessLauncher& processes);

} // namespace DatabaseCopy
