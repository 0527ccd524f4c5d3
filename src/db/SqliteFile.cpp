#include "db/SqliteFile.h"

#include "common/LocalFileNames.h"
#include "db/DbError.h"
#include "db/SqlErrorText.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace SqliteFile {

QString uri(const QString& path, QStringView mode)
{
    // Built as text and encoded byte for byte, so that a name holding bytes
    // that are not UTF-8 still reaches the file (LocalFileNames).
    const QString absolute
        = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().filePath(path));
    const QByteArray encoded = LocalFileNames::encode(absolute).toPercentEncoding("/");
    return u"file://"_s + QString::fromLatin1(encoded) + u"?mode="_s + mode;
}

QSqlDatabase open(const QString& connectionName, const QString& path, QStringView mode)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connectionName);
    db.setDatabaseName(uri(path, mode));
    db.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"_s);
    if (db.open())
        return db;
    const QString text = sqlErrorText(db.lastError());
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    throw DbError(path + u": "_s + text, {}, u"no se ha podido abrir el archivo de la base de datos"_s);
}

} // namespace SqliteFile
