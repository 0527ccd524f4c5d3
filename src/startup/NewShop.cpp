#include "startup/NewShop.h"

#include "common/Error.h"
#include "common/ProgramPaths.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/OdbcDataSources.h"
#include "db/SqlScript.h"
#include "platform/Platform.h"
#include "startup/DataSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Removes the temporary database and its journal files.
void deleteTemporary(const QString& file)
{
    for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s, u"-journal"_s})
        QFile::remove(file + suffix);
}

} // namespace

QString baseShopSchema()
{
    QFile file(u":/portalyx/base_schema.sql"_s);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"Falta el esquema de la tienda nueva en el programa."_s);
    return QString::fromUtf8(file.readAll());
}

void loadBaseShop(Connection& conn)
{
    SqlScript::runScript(conn, baseShopSchema());
    // The shop's settings row asks for the login: with no employees yet the
    // director enters, with the director's empty password.
    conn.execute(u"insert into opciones (nombre, logo, pedircontraseña) values ('', '', -1)"_s);
}

QString createBuiltInShop(ProgramType type, Platform& platform, const InstallationSettings& settings)
{
    const QString file = ProgramPaths::shopDatabase(platform.product, type);
    const QFileInfo target(file);
    if (target.exists() || target.isSymLink())
        throw Error(u"Ya existe la base de datos «"_s + file + u"»: no se ha tocado."_s);
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(u"No se ha podido crear la carpeta de datos «"_s + folder + u"»."_s);

    // Built under a hidden name of this process, then linked into place: the
    // link fails if a database appeared there meanwhile, and never replaces it.
    const QString temporary
        = folder + u"/."_s + target.fileName() + u".nueva-"_s + QString::number(::getpid());
    deleteTemporary(temporary);
    {
        QFile empty(temporary);
        if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly)) // an empty file is an empty database
            throw Error(u"No se puede escribir en la carpeta de datos «"_s + folder + u"»: "_s
                        + empty.errorString());
    }
    try {
        Connection conn;
        ConnectionParams params;
        params.backend = Backend::SQLite;
        params.file = temporary;
        conn.open(params);
        loadBaseShop(conn);
        conn.close();
    } catch (const Error& e) {
        deleteTemporary(temporary);
        throw Error(u"No se ha podido crear la base de datos «"_s + file + u"»: "_s + e.text());
    }
    const bool linked
        = ::link(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()) == 0;
    const int error = errno;
    deleteTemporary(temporary);
    if (!linked) {
        if (error == EEXIST)
            throw Error(u"Ya existe la base de datos «"_s + file + u"»: no se ha tocado."_s);
        throw Error(u"No se ha podido crear la base de datos «"_s + file + u"»."_s);
    }

    // The daily copies and the shop's photos go under the data folder.
    ProgramPaths::ensureFolder(platform.product.dataFolder(), u"fotos"_s);

    if (!configureBuiltInDataSource(type, platform, settings))
        throw Error(u"Se ha creado la base de datos «"_s + file
                    + u"», pero no se ha podido escribir el origen de datos «Quorvex»."_s);
    return file;
}

bool builtInShopMissing(ProgramType type, const ProductInfo& product)
{
    const QFileInfo own(ProgramPaths::shopDatabase(product, type));
    if (own.exists() || own.isSymLink())
        return false;
    return repairableDataSource(
        OdbcDataSources::readDataSource(QString::fromUtf16(OdbcDataConnector::dataSourceName)),
        own.absoluteFilePath());
}

bool prepareReportsSource(Platform& platform)
{
    const QString name = u"Tovrik"_s;
    if (OdbcDataSources::readDataSource(name))
        return true;
    const QString file = ProgramPaths::reportsDatabase(platform.product);
    try {
        if (!QFileInfo::exists(file)) {
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile empty(file);
            if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return false;
            empty.close();
            Connection conn;
            ConnectionParams params;
            params.file = file;
            conn.open(params);
            conn.execute(u"create table listadostemporal (list1 text(255) null, list2 text(255) null)"_s);
        }
    } catch (const Error&) {
        return false;
    }
    // The SQLite ODBC driver reads the file from "Database".
    const QList<QPair<QString, QString>> attributes = {{u"DSN"_s, name}, {u"Database"_s, file}};
    return OdbcDataSources::configureDataSource(OdbcDataSources::ConfigSystemDsn, u"SQLite3"_s, attributes)
        || OdbcDataSources::configureDataSource(OdbcDataSources::ConfigUserDsn, u"SQLite3"_s, attributes);
}
