#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringView>

// Opening SQLite files through Qt's QSQLITE driver.
namespace SqliteFile {

// The "file:" URI of a database file, for a driver opened with QSQLITE_OPEN_URI.
// `mode` is "rw" (a missing file is an error, nothing is created) or "ro".
// The path is percent-encoded, so "?", "#", "%" and spaces in names are kept,
// and so are bytes that are not UTF-8 (see LocalFileNames).
QString uri(const QString& path, QStringView mode);

// Adds a QSQLITE connection named `connectionName` and opens `path` with `mode`;
// throws DbError naming the file when it cannot be opened (the connection is
// then removed again).
QSqlDatabase open(const QString& connectionName, const QString& path, QStringView mode);

} // namespace SqliteFile
