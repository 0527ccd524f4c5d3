#include "db/BulkInsert.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/JetTranslator.h"
#include "db/SingleStatement.h"
#include "db/SqlErrorText.h"
#include "db/SqlNames.h"

#include <QSqlQuery>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// PostgreSQL: as many rows per statement as make sense (each statement is a
// round trip to the server; it takes 65535 bound values). SQLite: few, since
// preparing a statement costs it time that grows with the square of its
// bound values, and a statement is no round trip there.
constexpr qsizetype maxValuesPostgres = 30000;
constexpr qsizetype maxValuesSqlite = 256;
constexpr qsizetype maxRows = 500;

} // namespace

struct BulkInsert::Private
{
    Connection& connection;
    QString head; // insert into [T] ([a], [b]) values
    QString rowPlaceholders; // (?, ?)
    qsizetype columns = 0;
    qsizetype rowsPerStatement = 1;
    QVariantList waiting;
    qint64 written = 0;
    std::optional<QSqlQuery> full; // prepared for rowsPerStatement rows

    Private(Connection& c)
        : connection(c)
    { }

    QSqlQuery prepare(qsizetype rows) const
    {
        QStringList groups;
        for (qsizetype i = 0; i < rows; ++i)
            groups.append(rowPlaceholders);
        const QString sql = JetTranslator::translate(head + groups.join(u", "_s), connection.backend());
        SingleStatement::require(sql, connection.backend());
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw dbErrorFrom(query.lastError());
        return query;
    }

    void run(QSqlQuery& query, qsizetype rows)
    {
        const bool postgres = connection.backend() == Backend::PostgreSQL;
        for (qsizetype i = 0; i < rows * columns; ++i) {
            const QVariant& v = waiting.at(i);
            // PostgreSQL's driver would cut the statement at a NUL character.
            if (postgres && v.typeId() == QMetaType::QString && v.toString().contains(QChar(u'\0')))
                throw DbError(
                    u"Un texto contiene el carácter nulo y no se puede guardar en la base de datos."_s);
            query.bindValue(static_cast<int>(i), v);
        }
        if (!query.exec())
            throw dbErrorFrom(query.lastError());
        written += rows;
    }
};

BulkInsert::BulkInsert(Connection& connection, const QString& table, const QStringList& columns)
    : d(std::make_unique<Private>(connection))
{
    QStringList names;
    QStringList marks;
    for (const QString& column : columns) {
        names.append(SqlNames::bracketed(column));
        marks.append(u"?"_s);
    }
    d->head = u"insert into "_s + SqlNames::bracketed(table) + u" ("_s + names.join(u", "_s) + u") values "_s;
    d->rowPlaceholders = u'(' + marks.join(u", "_s) + u')';
    d->columns = columns.size();
    const qsizetype maxValues
        = connection.backend() == Backend::PostgreSQL ? maxValuesPostgres : maxValuesSqlite;
    d->rowsPerStatement = qBound<qsizetype>(1, maxValues / qMax<qsizetype>(1, d->columns), maxRows);
    d->waiting.reserve(d->rowsPerStatement * d->columns);
}

BulkInsert::~BulkInsert() = default;

void BulkInsert::add(const QVariantList& row)
{
    Q_ASSERT(row.size() == d->columns);
    d->waiting.append(row);
    if (d->waiting.size() < d->rowsPerStatement * d->columns)
        return;
    if (!d->full)
        d->full = d->prepare(d->rowsPerStatement);
    d->run(*d->full, d->rowsPerStatement);
    d->waiting.clear();
}

void BulkInsert::finish()
{
    const qsizetype rows = d->waiting.size() / qMax<qsizetype>(1, d->columns);
    if (rows == 0)
        return;
    QSqlQuery last = d->prepare(rows);
    d->run(last, rows);
    d->waiting.clear();
}

qint64 BulkInsert::rowsWritten() const
{
    return d->written;
}
