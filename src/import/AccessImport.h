#pragma once

#include "db/ConnectionParams.h"

#include <QString>

#include <functional>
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
    // Makes the empty shop (its tables and settings row) in an open, empty
    // database. With it, a file that is not a shop of the suite (no
    // "opciones" and "relaciones_fijas" tables) still leaves a shop: its
    // tables go in beside the tables of the shop there is, or of the empty
    // shop made first when there is none or when it replaces. A table of the
    // file with the name of one of the shop's is refused. Without it the
    // file's tables are carried alone.
    std::function<void(Connection&)> makeShop;
};

struct ImportResult
{
    std::vector<ImportedTable> tables;
    // SQLite: where the replaced database was kept; empty when there was none.
    QString previousCopy;
    // The file was not a shop: its tables went in beside a shop's.
    bool besideShop = false;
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
// is kept beside it); tables added beside a shop's go in with one transaction
// of the database itself. PostgreSQL: one transaction. A database that
// already holds rows is refused unless `options.replace`, or the file's
// tables go beside a shop's (see ImportOptions::makeShop). Throws ImportError.
ImportResult importAccess(const QString& file, const ConnectionParams& target, const ImportOptions& options,
                          ImportWarnings& notices);
