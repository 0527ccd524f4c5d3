#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

struct FieldInfo
{
    QString name;
    QMetaType type;
};

// The rows of a query, all fetched: exact row count, fields, values.
class QueryResult
{
public:
    QueryResult() = default;
    QueryResult(QList<FieldInfo> fields, QList<QVariantList> rows);

    const QList<FieldInfo>& fields() const { return m_fields; }
    qsizetype rowCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QVariantList& row(qsizetype index) const { return m_rows.at(index); }
    // Index of a field by name, without regard to case; -1 when absent.
    qsizetype fieldIndex(const QString& name) const;
    // Value of a field of a row; throws DbError when the field does not exist.
    QVariant value(qsizetype rowIndex, const QString& field) const;

private:
    QList<FieldInfo> m_fields;
    QList<QVariantList> m_rows;
};
