#pragma once

#include "db/ConnectionParams.h"

#include <QString>

#include <vector>

class AccessFile;
class Connection;

// What became of one table of the Access file.
struct ImportedTable
{
    QString name;
    qint64 readCount = 0;
    qint64 written = 0;
};

// Told how the import goes, for the technician's screen.
class ImportWarnings
{
public:
    virtual ~ImportWarnings() = default;
    virtual void tableStarted(const QString& /*table*/, qint64 /*rowsDeclared*/) { }
    virtual void copiedRows(qint64 /*rows*/) { }
    virtual void tableFinished(const ImportedTable& /*table*/) { }
};

struct ImportOptions
{
    // A shop database that holds rows is only replaced when asked.
    bool replace = false;
};

struct ImportResult
{
    std::vector<ImportedTable> tables;
    // SQLite: where the replaced database was kept; empty when there was none.
    QString previousCopy;
};

// Copies every user table of `file` into the open, empty database of
// `target`: same table and column names, the column types the data layer
// gives the Jet types, defaults that are plain values, autonumbers with their
// next number, the primary key and indexes, every row with bound values.
// Each table's rows are checked against the file's count. Runs inside the
// caller's transaction; throws ImportError naming the file and the table.
std::vector<ImportedTable> copyAccessTables(AccessFile& file, Connection& target, ImportWarnings& notices);

// The whole import of an Access file into the shop database `target`, all or
// nothing. SQLite: the tables go into a new file beside the database, which
// takes the database's place only when every table matched (the replaced one
// is kept beside it). PostgreSQL: one transaction. A database that already
// holds rows is refused unless `options.replace`. Throws ImportError.
ImportResult importAccess(const QString& file, const ConnectionParams& target, const ImportOptions& options,
                          ImportWarnings& notices);
