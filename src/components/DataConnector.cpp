#include "components/DataConnector.h"

#include "common/ProgramPaths.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/OdbcDataSources.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// The driver's message without the password, should a driver ever repeat it.
QString withoutSecret(QString text, const QString& password)
{
    if (!password.isEmpty())
        text.replace(password, u"***"_s);
    return text;
}

} // namespace

ConnectionParams OdbcDataConnector::paramsFromDataSource(const QMap<QString, QString>& attributes)
{
    using OdbcDataSources::attributeValue;
    const QString driver = attributeValue(attributes, {u"Driver"_s});
    ConnectionParams params;
    if (driver.contains(u"sqlite"_s, Qt::CaseInsensitive)) {
        params.backend = Backend::SQLite;
        // DBQ is what the suite's procedures read, Database what the SQLite
        // driver opens: an entry whose two name different files would put
        // this program and the suite's other programs on different shops.
        const QString dbq = OdbcDataSources::unquotedValue(attributeValue(attributes, {u"DBQ"_s}));
        const QString database = OdbcDataSources::unquotedValue(attributeValue(attributes, {u"Database"_s}));
        if (!dbq.isEmpty() && !database.isEmpty() && QDir::cleanPath(dbq) != QDir::cleanPath(database))
            throw DbError(u"El origen de datos «"_s + sourceName()
                          + u"» indica dos bases de datos distintas: «"_s + dbq + u"» (DBQ) y «"_s + database
                          + u"» (Database)."_s);
        const QString file = dbq.isEmpty() ? database : dbq;
        if (file.trimmed().isEmpty())
            throw DbError(u"El origen de datos «"_s + sourceName()
                          + u"» no indica el archivo de la base de datos."_s);
        // The suite's file names ignore case, as the original file system does.
        params.file = ProgramPaths::resolveExisting(file);
        return params;
    }
    if (driver.contains(u"postgres"_s, Qt::CaseInsensitive)
        || driver.contains(u"psql"_s, Qt::CaseInsensitive)) {
        params.backend = Backend::PostgreSQL;
        params.host = attributeValue(attributes, {u"Servername"_s, u"Server"_s, u"Host"_s});
        if (params.host.isEmpty())
            params.host = u"localhost"_s;
        bool ok = false;
        const int port = attributeValue(attributes, {u"Port"_s}).toInt(&ok);
        if (ok && port > 0 && port < 65536)
            params.port = port;
        params.database = attributeValue(attributes, {u"Database"_s});
        params.user = attributeValue(attributes, {u"Username"_s, u"UID"_s, u"User"_s});
        params.password
            = OdbcDataSources::decodedPsqlPassword(attributeValue(attributes, {u"Password"_s, u"PWD"_s}));
        if (params.database.isEmpty())
            throw DbError(u"El origen de datos «"_s + sourceName() + u"» no indica la base de datos."_s);
        return params;
    }
    throw DbError(u"El origen de datos «"_s + sourceName() + u"» usa el controlador «"_s + driver
                  + u"», que este programa no sabe abrir."_s);
}

void OdbcDataConnector::Connect(ProgramType /*type*/, Connection& connection)
{
    connection.close();
    const auto attributes = OdbcDataSources::readDataSource(sourceName());
    if (!attributes)
        throw DbError(u"No se encuentra el origen de datos «"_s + sourceName()
                      + u"» ni el controlador predeterminado especificado."_s);
    ConnectionParams params = paramsFromDataSource(*attributes);
    params.applicationName = m_applicationName;
    try {
        connection.open(params);
    } catch (const DbError& error) {
        throw DbError(withoutSecret(error.text(), params.password));
    }
}
