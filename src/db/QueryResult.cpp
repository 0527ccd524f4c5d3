#include "db/QueryResult.h"

#include "db/DbError.h"

using namespace Qt::StringLiterals;

QueryResult::QueryResult(QList<FieldInfo> fields, QList<QVariantList> rows)
    : m_fields(std::move(fields))
    , m_rows(std::move(rows))
{ }

qsizetype QueryResult::fieldIndex(const QString& name) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant QueryResult::value(qsizetype rowIndex, const QString& field) const
{
    const qsizetype column = fieldIndex(field);
    if (column < 0)
        throw DbError(u"No se encuentra el campo "_s + field + u" en el resultado de la consulta."_s);
    if (rowIndex < 0 || rowIndex >= m_rows.size())
        throw DbError(u"No hay fila "_s + QString::number(rowIndex) + u" en el resultado de la consulta."_s);
    return m_rows[rowIndex].at(column);
}
