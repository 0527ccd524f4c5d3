#include "DatabaseState.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlErrorText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

QStringList singleColumn(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(sqlErrorText(q.lastError()));
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

QString text(const QVariant& value)
{
    return value.isNull() ? u"<null>"_s : value.toString();
}

} // namespace

DatabaseState DatabaseState::read(const ConnectionParams& params)
{
    Connection conn;
    conn.open(params);
    QSqlDatabase& db = conn.database();
    const bool sqlite = params.backend == Backend::SQLite;
    const QStringList tables = singleColumn(
        db,
        sqlite ? u"select name from sqlite_master where type = 'table' and name not like 'sqlite_%'"_s
               : u"select table_name from information_schema.tables where table_schema = 'public' "
                 u"and table_type = 'BASE TABLE'"_s);
    DatabaseState state;
    for (const QString& table : tables) {
        const QString key = table.toLower();
        QSqlQuery q(db);
        const QString sqlColumns = sqlite
            ? u"select name || ' ' || lower(type) from pragma_table_info('%1') order by cid"_s.arg(table)
            : u"select column_name || ' ' || data_type || coalesce('(' || character_maximum_length || ')', "
              u"'') "
              u"from information_schema.columns where table_schema = 'public' and table_name = '%1' "
              u"order by ordinal_position"_s.arg(table);
        state.columns[key] = singleColumn(db, sqlColumns);

        if (!q.exec(u"select * from \"%1\""_s.arg(table)))
            throw DbError(sqlErrorText(q.lastError()));
        QStringList rows;
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields << text(q.value(i));
            rows << fields.join(u" | "_s);
        }
        rows.sort();
        state.rows[key] = rows;
    }
    return state;
}

QString DatabaseState::difference(const DatabaseState& expected, const DatabaseState& obtained,
                                  const QStringList& separately)
{
    if (expected.columns.keys() != obtained.columns.keys())
        return u"tables differ: expected %1, got %2"_s.arg(expected.columns.keys().join(u", "_s),
                                                           obtained.columns.keys().join(u", "_s));
    for (auto it = expected.columns.cbegin(); it != expected.columns.cend(); ++it) {
        if (it.value() != obtained.columns.value(it.key()))
            return u"columns of %1 differ: expected [%2], got [%3]"_s.arg(
                it.key(), it.value().join(u", "_s), obtained.columns.value(it.key()).join(u", "_s));
    }
    for (auto it = expected.rows.cbegin(); it != expected.rows.cend(); ++it) {
        if (separately.contains(it.key(), Qt::CaseInsensitive))
            continue;
        const QStringList& others = obtained.rows.value(it.key());
        if (it.value() == others)
            continue;
        for (const QString& row : it.value()) {
            if (it.value().count(row) != others.count(row))
                return u"rows of %1 differ at [%2]: %3 expected, %4 found (%5 rows expected, %6 found)"_s
                    .arg(it.key(), row)
                    .arg(it.value().count(row))
                    .arg(others.count(row))
                    .arg(it.value().size())
                    .arg(others.size());
        }
        for (const QString& row : others) {
            if (!it.value().contains(row))
                return u"rows of %1 differ: unexpected [%2]"_s.arg(it.key(), row);
        }
    }
    return {};
}
