#include "migration/PreviousSource.h"

#include "db/DbError.h"
#include "db/OdbcDataSources.h"
#include "db/SqlErrorText.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

QString newName()
{
    return u"portalyx-origen-anterior-"_s + QUuid::createUuid().toString(QUuid::Id128);
}

QSqlDatabase openSource(const QString& name, const QString& connString)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, name);
    db.setDatabaseName(OdbcDataSources::connectionStringDsn(connString));
    db.open();
    return db;
}

} // namespace

QString PreviousSource::connectionString(const QString& dsn, const QString& key)
{
    static const QString especiales = u";{}= "_s;
    bool betweenBraces = false;
    for (const QChar c : key)
        betweenBraces = betweenBraces || especiales.contains(c);
    QString value = key;
    if (betweenBraces)
        value = u'{' + QString(key).replace(u"}"_s, u"}}"_s) + u'}';
    return u"dsn="_s + dsn + u";pwd="_s + value + u';';
}

bool PreviousSource::Presente(const QString& connString)
{
    const QString name = newName();
    bool present = false;
    {
        QSqlDatabase db = openSource(name, connString);
        present = db.isOpen() || db.lastError().type() != QSqlError::ConnectionError;
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return present;
}

PreviousSource::PreviousSource(const QString& connString)
    : m_name(newName())
{
    QString failure;
    {
        QSqlDatabase db = openSource(m_name, connString);
        if (!db.isOpen())
            failure = sqlErrorText(db.lastError());
    }
    if (!failure.isNull()) {
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(failure);
    }
}

PreviousSource::~PreviousSource()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

qint64 PreviousSource::countRows(const QString& sqlText, const QVariantList& values)
{
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    query.setForwardOnly(true);
    if (!query.prepare(u"select count(*) from ("_s + sqlText + u") as t"_s))
        throw dbErrorFrom(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        throw dbErrorFrom(query.lastError());
    return query.value(0).toLongLong();
}
