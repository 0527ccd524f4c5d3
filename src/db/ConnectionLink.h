#pragma once

#include "db/ConnectionParams.h"

#include <QSqlDatabase>
#include <QString>

#include <sys/types.h>

// Whether an open connection still reaches its database, found without a
// round trip to the server, so that it costs next to nothing before each
// statement.
namespace ConnectionLink {

// Which file a path names: a SQLite file that is moved away, deleted or
// replaced keeps the open connection on the old file, whose writes would be
// lost; the path is compared with the file opened.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = false;

    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identify(const QString& path);

// Before a statement, outside a transaction: false when the database can no
// longer be reached through `db`. PostgreSQL: the server closed the
// connection while it was idle (restarted, the session ended by an
// administrator); what it sent meanwhile is read without waiting. SQLite: the
// file at the path is gone or is another file than `opened`.
bool reaches(const QSqlDatabase& db, Backend backend, const QString& file, const FileIdentity& opened);

// After a failed statement: true when the failure broke the link itself
// (the server connection is down, the file is gone), not just the statement.
bool broken(const QSqlDatabase& db, Backend backend, const QString& file, const FileIdentity& opened);

} // namespace ConnectionLink
