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
void borrarTemporal(const QString& archivo)
{
    for (const QString& sufijo : {u""_s, u"-wal"_s, u"-shm"_s, u"-journal"_s})
        QFile::remove(archivo + sufijo);
}

} // namespace

QString baseShopSchema()
{
    QFile archivo(u":/portalyx/base_schema.sql"_s);
    if (!archivo.open(QIODevice::ReadOnly))
        throw Error(u"Falta el esquema de la tienda nueva en el programa."_s);
    return QString::fromUtf8(archivo.readAll());
}

void loadBaseShop(Connection& conexion)
{
    SqlScript::runScript(conexion, baseShopSchema());
    // The shop's settings row asks for the login: with no employees yet the
    // director enters, with the director's empty password.
    conexion.execute(u"insert into opciones (nombre, logo, pedircontraseña) values ('', '', -1)"_s);
}

QString createBuiltInShop(const QString& tipo, Platform& platform, const InstallationSettings& settings)
{
    const QString archivo = ProgramPaths::shopDatabase(platform.product, tipo);
    const QFileInfo destino(archivo);
    if (destino.exists() || destino.isSymLink())
        throw Error(u"Ya existe la base de datos «"_s + archivo + u"»: no se ha tocado."_s);
    const QString carpeta = destino.absolutePath();
    if (!QDir().mkpath(carpeta))
        throw Error(u"No se ha podido crear la carpeta de datos «"_s + carpeta + u"»."_s);

    // Built under a hidden name of this process, then linked into place: the
    // link fails if a database appeared there meanwhile, and never replaces it.
    const QString temporal
        = carpeta + u"/."_s + destino.fileName() + u".nueva-"_s + QString::number(::getpid());
    borrarTemporal(temporal);
    {
        QFile vacio(temporal);
        if (!vacio.open(QIODevice::WriteOnly | QIODevice::NewOnly)) // an empty file is an empty database
            throw Error(u"No se puede escribir en la carpeta de datos «"_s + carpeta + u"»: "_s
                        + vacio.errorString());
    }
    try {
        Connection conexion;
        ConnectionParams params;
        params.backend = Backend::SQLite;
        params.file = temporal;
        conexion.open(params);
        loadBaseShop(conexion);
        conexion.close();
    } catch (const Error& e) {
        borrarTemporal(temporal);
        throw Error(u"No se ha podido crear la base de datos «"_s + archivo + u"»: "_s + e.text());
    }
    const bool enlazada
        = ::link(QFile::encodeName(temporal).constData(), QFile::encodeName(archivo).constData()) == 0;
    const int error = errno;
    borrarTemporal(temporal);
    if (!enlazada) {
        if (error == EEXIST)
            throw Error(u"Ya existe la base de datos «"_s + archivo + u"»: no se ha tocado."_s);
        throw Error(u"No se ha podido crear la base de datos «"_s + archivo + u"»."_s);
    }

    // The daily copies and the shop's photos go under the data folder.
    ProgramPaths::ensureFolder(platform.product.dataFolder(), u"fotos"_s);

    if (!configureBuiltInDataSource(tipo, platform, settings))
        throw Error(u"Se ha creado la base de datos «"_s + archivo
                    + u"», pero no se ha podido escribir el origen de datos «Quorvex»."_s);
    return archivo;
}

bool builtInShopMissing(const QString& tipo, const ProductInfo& product)
{
    const QFileInfo propia(ProgramPaths::shopDatabase(product, tipo));
    if (propia.exists() || propia.isSymLink())
        return false;
    return repairableDataSource(
        OdbcDataSources::readDataSource(QString::fromUtf16(OdbcDataConnector::dataSourceName)),
        propia.absoluteFilePath());
}

bool prepareReportsSource(Platform& platform)
{
    const QString nombre = u"Tovrik"_s;
    if (OdbcDataSources::readDataSource(nombre))
        return true;
    const QString archivo = ProgramPaths::reportsDatabase(platform.product);
    try {
        if (!QFileInfo::exists(archivo)) {
            QDir().mkpath(QFileInfo(archivo).absolutePath());
            QFile vacio(archivo);
            if (!vacio.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return false;
            vacio.close();
            Connection conexion;
            ConnectionParams params;
            params.file = archivo;
            conexion.open(params);
            conexion.execute(u"create table listadostemporal (list1 text(255) null, list2 text(255) null)"_s);
        }
    } catch (const Error&) {
        return false;
    }
    // The SQLite ODBC driver reads the file from "Database".
    const QList<QPair<QString, QString>> atributos = {{u"DSN"_s, nombre}, {u"Database"_s, archivo}};
    return OdbcDataSources::configureDataSource(OdbcDataSources::ConfigSystemDsn, u"SQLite3"_s, atributos)
        || OdbcDataSources::configureDataSource(OdbcDataSources::ConfigUserDsn, u"SQLite3"_s, atributos);
}
