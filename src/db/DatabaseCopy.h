#pragma once

#include "db/Connection.h"

#include <QString>

// Consistent copies of a live database, safe while other connections write.
namespace DatabaseCopy {

// SQLite: VACUUM INTO a temporary name beside the target, integrity check,
// then rename onto `targetFile` (an existing file is replaced). PostgreSQL:
// pg_dump -Fc into `targetFile` the same way. Throws DbError on failure and
// leaves no partial file behind.
void snapshot(const ConnectionParams& source, const QString& targetFile);

} // namespace DatabaseCopy
