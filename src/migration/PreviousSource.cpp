#include "migration/PreviousSource.h"

#include "db/DbError.h"
#include "db/OdbcDataSources.h"
#include "db/SqlErrorText.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

QString nuevoNombre()
{
    return u"portalyx-origen-anterior-"_s + QUuid::createUuid().toString(QUuid::Id128);
}

QSqlDatabase abrir(const QString& nombre, const QString& cadenaConexion)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, nombre);
    db.setDatabaseName(OdbcDataSources::connectionStringDsn(cadenaConexion));
    db.open();
    return db;
}

} // namespace

QString PreviousSource::connectionString(const QString& dsn, const QString& clave)
{
    static const QString especiales = u";{}= "_s;
    bool entreLlaves = false;
    for (const QChar c : clave)
        entreLlaves = entreLlaves || especiales.contains(c);
    QString valor = clave;
    if (entreLlaves)
        valor = u'{' + QString(clave).replace(u"}"_s, u"}}"_s) + u'}';
    return u"dsn="_s + dsn + u";pwd="_s + valor + u';';
}

bool PreviousSource::Presente(const QString& cadenaConexion)
{
    const QString nombre = nuevoNombre();
    bool presente = false;
    {
        QSqlDatabase db = abrir(nombre, cadenaConexion);
        presente = db.isOpen() || db.lastError().type() != QSqlError::ConnectionError;
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    return presente;
}

PreviousSource::PreviousSource(const QString& cadenaConexion)
    : m_name(nuevoNombre())
{
    QString fallo;
    {
        QSqlDatabase db = abrir(m_name, cadenaConexion);
        if (!db.isOpen())
            fallo = sqlErrorText(db.lastError());
    }
    if (!fallo.isNull()) {
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(fallo);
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

qint64 PreviousSource::countRows(const QString& consulta, const QVariantList& valores)
{
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    query.setForwardOnly(true);
    if (!query.prepare(u"select count(*) from ("_s + consulta + u") as t"_s))
        throw dbErrorFrom(query.lastError());
    for (const QVariant& valor : valores)
        query.addBindValue(valor);
    if (!query.exec() || !query.next())
        throw dbErrorFrom(query.lastError());
    return query.value(0).toLongLong();
}
