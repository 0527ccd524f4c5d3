#include "startup/EnviarIdentidadListados.h"

#include "common/RunState.h"
#include "db/DbError.h"
#include "db/OdbcDataSources.h"
#include "db/SqlErrorText.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

void run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw dbErrorFrom(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw dbErrorFrom(query.lastError());
}

// The identity texts go in as text, an empty one too (never NULL).
QVariant asText(const QString& value)
{
    return value.isNull() ? QVariant(QString(u""_s)) : QVariant(value);
}

} // namespace

void EnviarIdentidadListados(const RunState& state)
{
    // A connection of its own, to another data source, for this one task.
    const QString name = u"portalyx-listados-"_s + QUuid::createUuid().toString(QUuid::Id128);
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, name);
        db.setDatabaseName(OdbcDataSources::connectionStringDsn(u"dsn=Tovrik"_s));
        if (!db.open())
            throw dbErrorFrom(db.lastError());
        // "delete * from" is the Access form; ODBC drivers here take the standard one.
        run(db, u"delete from listadostemporal"_s);
        run(db, u"insert into listadostemporal (list1, list2) values (?, ?)"_s,
            {asText(state.CodigoEquipo), asText(state.IdentificadorTerminal)});
        db.close();
    } catch (const DbError&) {
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    QSqlDatabase::removeDatabase(name);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
