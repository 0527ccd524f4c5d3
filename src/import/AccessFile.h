#pragma once

#include "common/Error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

// The failure of an import: text() says in Spanish what went wrong, naming the
// file and, where there is one, the table.
class ImportError : public Error
{
public:
    using Error::Error;
};

// A column of an Access table, as the file describes it.
struct AccessColumn
{
    enum class Kind
    {
        Boolean,
        Byte,
        Integer,
        LongInteger,
        Currency,
        Single,
        Double,
        DateTime,
        Binary,
        Text,
        Ole,
        Memo,
        Guid,
        Decimal,
    };
    QString name;
    Kind kind = Kind::Text;
    int size = 0; // text: characters; binary: bytes
    int precision = 0; // decimal
    int scale = 0; // decimal
    bool autoNumber = false;
    bool required = false;
    QString defaultValue; // the Access expression as written; empty when none
};

struct AccessIndex
{
    QString name;
    bool primaryKey = false;
    bool unique = false;
    QList<int> columns; // positions in AccessTable::columns
    QList<bool> descending;
};

struct AccessTable
{
    QString name;
    QList<AccessColumn> columns;
    QList<AccessIndex> indexes;
    qint64 declaredRows = 0; // the row count the table's definition holds
    qint64 lastAutoNumber = 0; // the last number the table's autonumber gave
};

// A Jet 3, Jet 4 or ACE (.mdb/.accdb) file opened for reading through mdbtools.
// Every failure throws ImportError naming the file (and the table).
class AccessFile
{
public:
    explicit AccessFile(const QString& path);
    ~AccessFile();
    AccessFile(const AccessFile&) = delete;
    AccessFile& operator=(const AccessFile&) = delete;

    const QString& path() const;
    // "Jet 3", "Jet 4", "ACE 12" ... for the user.
    QString formatName() const;
    // The user tables (no system tables, no linked tables), in catalog order.
    QStringList tableNames() const;
    // The definition of a table; a column of a kind that cannot be carried
    // (attachments, multi-valued fields) is an error.
    AccessTable table(const QString& name);
    // Reads every row of the table in file order and hands it to `row`, one
    // value per column: Null, qint64 (integers and booleans, true as -1),
    // double (single, double), QString (text, memo, currency and decimal as
    // exact decimal text, date/time as "yyyy-MM-dd HH:mm:ss", GUID) or
    // QByteArray (binary, OLE). Returns the number of rows read.
    qint64 readRows(const AccessTable& table, const std::function<void(const QVariantList&)>& row);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
