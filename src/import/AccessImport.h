#pragma once

#include "db/ConnectionParams.h"

#include <QString>

#include <vector>

class AccessFile;
class Connection;

// What became of one table of the Access file.
struct ImportedTable
{
    QString nombre;
    qint64 leidas = 0;
    qint64 escritas = 0;
};

// Told how the import goes, for the technician's screen.
class ImportWarnings
{
public:
    virtual ~ImportWarnings() = default;
    virtual void tableStarted(const QString& /*tabla*/, qint64 /*filasDeclaradas*/) { }
    virtual void copiedRows(qint64 /*filas*/) { }
    virtual void tableFinished(const ImportedTable& /*tabla*/) { }
};

struct ImportOptions
{
    // A shop database that holds rows is only replaced when asked.
    bool reemplazar = false;
};

struct ImportResult
{
    std::vector<ImportedTable> tablas;
    // SQLite: where the replaced database was kept; empty when there was none.
    QString copiaAnterior;
};

// Copies every user table of `archivo` into the open, empty database of
// `destino`: same table and column names, the column types the data layer
// gives the Jet types, defaults that are plain values, autonumbers with their
// next number, the primary key and indexes, every row with bound values.
// Each table's rows are checked against the file's count. Runs inside the
// caller's transaction; throws ImportError naming the file and the table.
std::vector<ImportedTable> copyAccessTables(AccessFile& archivo, Connection& destino,
                                            ImportWarnings& notices);

// The whole import of an Access file into the shop database `destino`, all or
// nothing. SQLite: the tables go into a new file beside the database, which
// takes the database's place only when every table matched (the replaced one
// is kept beside it). PostgreSQL: one transaction. A database that already
// holds rows is refused unless `opciones.reemplazar`. Throws ImportError.
ImportResult importAccess(const QString& archivo, const ConnectionParams& destino,
                          const ImportOptions& opciones, ImportWarnings& notices);
