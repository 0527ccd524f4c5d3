#pragma once

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>

class Connection;

// An SQL condition in the suite's dialect with "?" placeholders, and the values
// bound to them in order, e.g. {u"identificador = ?"_s, {terminalIdentifier}}.
// An empty text means every row.
struct BoundCondition
{
    QString sql;
    QVariantList values;
};

// Writes rows of the shared database given as field lists (see FieldList.h for
// the format and how a value holding "|" is written). Each value is converted
// to the type of its column and bound as a parameter, so a value is stored
// exactly as given, quotes included, and never changes the statement. Column
// names must be columns of the table; the table name must be a plain
// identifier. Every failure throws DbError.
//
// The store name is the suite's multi-store bookkeeping: the suite records
// which store wrote a row so that the stores of a multi-store set-up can
// exchange their changes. This writer keeps no such record and ignores it.
//
// The suite creates a new writer for each use.
class RecordWriter
{
public:
    virtual ~RecordWriter() = default;

    // Adds one row with the listed columns.
    virtual void Insert(Connection& connection, const QString& table, const QString& fieldList,
                        const QString& storeName)
        = 0;
    // Sets the listed columns in every row that meets the condition. The two
    // numbers and the three texts are the suite's options, which callers pass
    // as 0 and empty texts; this writer ignores them.
    virtual void Update(Connection& connection, const QString& table, const QString& fieldList,
                        const QString& storeName, std::int16_t option1, const BoundCondition& condition,
                        std::int16_t option2, const QString& text1, const QString& text2,
                        const QString& text3)
        = 0;
    // Deletes every row of the table.
    virtual void ClearTable(Connection& connection, const QString& table, const QString& storeName) = 0;
};

// The writer over the data layer. The column types it learns from the
// database's metadata are kept for the writer's life.
class DatabaseRecordWriter : public RecordWriter
{
public:
    explicit DatabaseRecordWriter(Connection& connection);
    ~DatabaseRecordWriter() override;

    void Insert(Connection& connection, const QString& table, const QString& fieldList,
                const QString& storeName) override;
    void Update(Connection& connection, const QString& table, const QString& fieldList,
                const QString& storeName, std::int16_t option1, const BoundCondition& condition,
                std::int16_t option2, const QString& text1, const QString& text2,
                const QString& text3) override;
    void ClearTable(Connection& connection, const QString& table, const QString& storeName) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
