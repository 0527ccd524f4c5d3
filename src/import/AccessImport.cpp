#include "import/AccessImport.h"

#include "db/BulkInsert.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqliteFile.h"
#include "db/SqlNames.h"
#include "import/AccessFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

using K = AccessColumn::Kind;

QString fileName(const QString& path)
{
    return u"«"_s + QFileInfo(path).fileName() + u"»"_s;
}

using SqlNames::bracketed;
using SqlNames::quoted;

// The name PostgreSQL gives a [name] of the suite's statements (the data
// layer folds ASCII letters to lower case, as PostgreSQL does unquoted names).
QString nameInPostgres(const QString& name)
{
    QString folded = name;
    for (QChar& c : folded) {
        if (c.unicode() < 128)
            c = c.toLower();
    }
    return folded;
}

QString jetType(const AccessColumn& c)
{
    switch (c.kind) {
    case K::Boolean:
        return u"bit"_s;
    case K::Byte:
        return u"byte"_s;
    case K::Integer:
        return u"short"_s;
    case K::LongInteger:
        return u"long"_s;
    case K::Currency:
        return u"currency"_s;
    case K::Single:
        return u"single"_s;
    case K::Double:
        return u"double"_s;
    case K::DateTime:
        return u"datetime"_s;
    case K::Binary:
        return u"binary("_s + QString::number(qMax(1, c.size)) + u')';
    case K::Text:
        return u"text("_s + QString::number(c.size > 0 ? c.size : 255) + u')';
    case K::Ole:
        return u"longbinary"_s;
    case K::Memo:
        return u"memo"_s;
    case K::Guid:
        return u"text(38)"_s;
    case K::Decimal:
        return u"decimal("_s + QString::number(c.precision > 0 ? c.precision : 18) + u", "_s
            + QString::number(qMax(0, c.scale)) + u')';
    }
    return u"text"_s;
}

// The default of a column when Access gives it as a plain value (a number, a
// text between quotes, True/False); an expression (Date(), Now(), ...) has
// no equivalent that both engines share, and the column gets none.
QString defaultSetting(const AccessColumn& c)
{
    const QString v = c.defaultValue.trimmed();
    if (v.isEmpty())
        return {};
    static const QRegularExpression number(u"^[-+]?[0-9]+(\\.[0-9]+)?$"_s);
    const bool numeric = c.kind != K::Text && c.kind != K::Memo && c.kind != K::Guid && c.kind != K::DateTime
        && c.kind != K::Binary && c.kind != K::Ole;
    if (numeric && number.match(v).hasMatch())
        return v.startsWith(u'+') ? v.mid(1) : v;
    const QString word = v.toLower();
    if (c.kind == K::Boolean || numeric) {
        if (word == u"true"_s || word == u"yes"_s || word == u"on"_s || word == u"sí"_s)
            return u"-1"_s;
        if (word == u"false"_s || word == u"no"_s || word == u"off"_s)
            return u"0"_s;
        return {};
    }
    if ((c.kind == K::Text || c.kind == K::Memo) && v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"')) {
        QString text = v.mid(1, v.size() - 2);
        if (text.contains(u'"') && !text.contains(u"\"\""_s))
            return {};
        text.replace(u"\"\""_s, u"\""_s);
        return u'\'' + text.replace(u"'"_s, u"''"_s) + u'\'';
    }
    return {};
}

const AccessIndex* primaryKey(const AccessTable& t)
{
    for (const AccessIndex& i : t.indexes) {
        if (i.primaryKey)
            return &i;
    }
    return nullptr;
}

// The column whose numbers the database gives (SQLite can do so only for a
// column that is the whole primary key); -1 when none.
qsizetype counterColumn(const AccessTable& t, Backend backend)
{
    const AccessIndex* key = primaryKey(t);
    for (qsizetype i = 0; i < t.columns.size(); ++i) {
        if (!t.columns[i].autoNumber || t.columns[i].kind != K::LongInteger)
            continue;
        if (backend == Backend::PostgreSQL || (key && key->columns == QList<int> {int(i)}))
            return i;
    }
    return -1;
}

QString columnList(const AccessTable& t, const AccessIndex& index)
{
    QStringList columns;
    for (qsizetype k = 0; k < index.columns.size(); ++k)
        columns.append(bracketed(t.columns[index.columns[k]].name)
                       + (index.descending.value(k) ? u" desc"_s : QString()));
    return columns.join(u", "_s);
}

QString createTable(const AccessTable& t, Backend backend)
{
    const qsizetype counter = counterColumn(t, backend);
    QStringList definitions;
    for (qsizetype i = 0; i < t.columns.size(); ++i) {
        const AccessColumn& c = t.columns[i];
        QString d = bracketed(c.name) + u' ' + (i == counter ? u"counter"_s : jetType(c));
        const QString defaultValue = defaultSetting(c);
        if (!defaultValue.isEmpty())
            d += u" default "_s + defaultValue;
        else if (c.kind == K::Boolean)
            d += u" default 0"_s;
        if (c.required || c.kind == K::Boolean)
            d += u" not null"_s;
        definitions.append(d);
    }
    const AccessIndex* key = primaryKey(t);
    const bool keyInCounter = backend == Backend::SQLite && counter >= 0;
    if (key && !keyInCounter)
        definitions.append(u"primary key ("_s + columnList(t, *key).remove(u" desc"_s) + u')');
    return u"create table "_s + bracketed(t.name) + u" ("_s + definitions.join(u", "_s) + u')';
}

void createIndexes(Connection& target, const AccessTable& t)
{
    QSet<QString> used;
    for (const AccessIndex& index : t.indexes) {
        if (index.primaryKey)
            continue;
        QString name = t.name + u'_' + index.name;
        while (used.contains(name.toLower()))
            name += u'_';
        used.insert(name.toLower());
        target.execute(u"create "_s + (index.unique ? u"unique "_s : QString()) + u"index "_s
                       + bracketed(name) + u" on "_s + bracketed(t.name) + u" ("_s + columnList(t, index)
                       + u')');
    }
}

// The autonumber goes on from the larger of the number the file kept and
// the largest number in the table.
void setCounter(Connection& target, const AccessTable& t)
{
    const qsizetype counter = counterColumn(t, target.backend());
    if (counter < 0)
        return;
    const QString column = t.columns[counter].name;
    const qint64 highest
        = target.query(u"select max("_s + bracketed(column) + u") from "_s + bracketed(t.name))
              .row(0)
              .value(0)
              .toLongLong();
    const qint64 lastNumber = qMax(highest, t.lastAutoNumber);
    if (target.backend() == Backend::SQLite) {
        if (target.execute(u"update sqlite_sequence set seq = ? where name = ?"_s, {lastNumber, t.name}) == 0)
            target.execute(u"insert into sqlite_sequence (name, seq) values (?, ?)"_s, {t.name, lastNumber});
        return;
    }
    const QString sequence = target
                                 .query(u"select pg_get_serial_sequence(?, ?)"_s,
                                        {quoted(nameInPostgres(t.name)), nameInPostgres(column)})
                                 .row(0)
                                 .value(0)
                                 .toString();
    // A new sequence already starts at 1.
    if (lastNumber >= 1)
        static_cast<void>(
            target.query(u"select setval(cast(? as regclass), cast(? as bigint))"_s, {sequence, lastNumber}));
}

qint64 rowsInTarget(Connection& target, const QString& table)
{
    return target.countRows(u"select * from "_s + bracketed(table));
}

// The tables (and views) of the database, as it names them.
QStringList tablesOf(Connection& c)
{
    const QueryResult r = c.backend() == Backend::SQLite
        ? c.query(
            u"select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' escape '\\'"_s)
        : c.query(u"select relname from pg_class where relnamespace = current_schema()::regnamespace"
                  u" and relkind in ('r', 'p')"_s);
    QStringList tables;
    for (qsizetype i = 0; i < r.rowCount(); ++i)
        tables.append(r.row(i).value(0).toString());
    return tables;
}

bool hasRows(Connection& c)
{
    for (const QString& table : tablesOf(c)) {
        if (!c.query(u"select 1 from "_s + quoted(table) + u" limit 1"_s).isEmpty())
            return true;
    }
    return false;
}

bool holdsShopTables(const QStringList& tables)
{
    return tables.contains(u"opciones"_s, Qt::CaseInsensitive)
        && tables.contains(u"relaciones_fijas"_s, Qt::CaseInsensitive);
}

// The file's tables go beside the shop's only under names the shop does not use.
void refuseNameClashes(AccessFile& file, Connection& shop)
{
    for (const QString& table : file.tableNames()) {
        if (shop.tableExists(table))
            throw ImportError(
                u"El archivo "_s + fileName(file.path()) + u", tabla «"_s + table
                + u"»: la tienda ya tiene una tabla con ese nombre, y las tablas de un archivo que no "
                  u"es una tienda de la suite se ponen junto a las de la tienda. Cambie el nombre de "
                  u"la tabla en Access, o repita la orden con --reemplazar para sustituir la tienda "
                  u"entera."_s);
    }
}

// Whether the file's tables go beside those of the shop in `target`, kept as
// it is (a shop is there and is not to be replaced).
bool goesBesideShop(AccessFile& file, Connection& target, const ImportOptions& options)
{
    return options.makeShop && !options.replace && !holdsShopTables(file.tableNames())
        && holdsShopTables(tablesOf(target));
}

// Into the new, empty database: the empty shop first when the file is not a
// shop, then the file's tables.
std::vector<ImportedTable> copyIntoNewDatabase(AccessFile& file, Connection& conn,
                                               const ImportOptions& options, ImportWarnings& notices,
                                               bool& besideShop)
{
    besideShop = options.makeShop && !holdsShopTables(file.tableNames());
    if (besideShop) {
        try {
            options.makeShop(conn);
        } catch (const DbError& e) {
            throw ImportError(
                u"No se puede crear la tienda vacía para poner junto a ella las tablas del archivo "_s
                + fileName(file.path()) + u": "_s + e.text());
        }
        refuseNameClashes(file, conn);
    }
    return copyAccessTables(file, conn, notices);
}

QString textWithData(const QString& where)
{
    return u"La base de datos de la tienda ("_s + where
        + u") ya tiene datos y no se ha tocado. Para sustituirlos por los del archivo, repita la orden con "
          u"--reemplazar."_s;
}

// A fresh name beside `path` for the replaced database: "<name>.reemplazada-N.db".
QString previousCopyName(const QString& path)
{
    const QFileInfo info(path);
    for (int n = 1;; ++n) {
        const QString candidate = info.absolutePath() + u'/' + info.completeBaseName() + u".reemplazada-"_s
            + QString::number(n) + u'.' + info.suffix();
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// A new folder named `prefix` and six random characters, readable only by
// this user; mkdtemp neither reuses nor follows an existing name.
QString freshFolder(const QString& prefix)
{
    QByteArray name = QFile::encodeName(prefix) + "-XXXXXX";
    if (!mkdtemp(name.data()))
        throw ImportError(u"No se puede crear la carpeta de trabajo "_s + prefix
                          + u"-… junto a la base de datos de la tienda: "_s
                          + QString::fromLocal8Bit(strerror(errno)));
    return QFile::decodeName(name);
}

// Only the files the import made: the database and SQLite's files beside it.
// QFile::remove takes away a link itself, never what it points to.
void removeSqliteFile(const QString& path)
{
    for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s})
        QFile::remove(path + suffix);
}

ImportResult importIntoSqlite(AccessFile& file, const ConnectionParams& target, const ImportOptions& options,
                              ImportWarnings& notices)
{
    const QFileInfo targetInfo(target.file);
    const bool exists = targetInfo.exists();
    bool withData = false;
    ImportResult result;
    if (exists) {
        Connection existing;
        existing.open(target);
        if (goesBesideShop(file, existing, options)) {
            Transaction transaction(existing);
            refuseNameClashes(file, existing);
            result.tables = copyAccessTables(file, existing, notices);
            transaction.commit();
            result.besideShop = true;
            return result;
        }
        withData = hasRows(existing);
        if (withData && !options.replace)
            throw ImportError(textWithData(target.file));
    }

    // A hidden folder beside the database holds the new file under the
    // database's own name (the upgrade reads the program type from it). The
    // data folder is writable by every shop user: the folder is made new,
    // private and under a name nobody can take beforehand, never one that
    // already exists.
    const QString folder
        = freshFolder(targetInfo.absolutePath() + u"/.importacion-"_s + targetInfo.fileName());
    const QString fresh = folder + u'/' + targetInfo.fileName();
    try {
        {
            const QString name = u"portalyx-importacion-nueva"_s;
            SqliteFile::open(name, fresh, u"rwc").close();
            QSqlDatabase::removeDatabase(name);
        }
        ConnectionParams params = target;
        params.file = fresh;
        Connection conn;
        conn.open(params);
        {
            Transaction transaction(conn);
            result.tables = copyIntoNewDatabase(file, conn, options, notices, result.besideShop);
            transaction.commit();
        }
        conn.close();
        if (exists)
            QFile::setPermissions(fresh, QFile::permissions(target.file));

        // The old database first gets a second name (a hard link), then the
        // new file takes its place in one rename: there is never a moment
        // without a database under its name.
        if (exists) {
            {
                Connection existing;
                existing.open(target);
                static_cast<void>(existing.query(u"pragma wal_checkpoint(truncate)"_s));
            }
            if (withData) {
                result.previousCopy = previousCopyName(target.file);
                std::error_code error;
                std::filesystem::create_hard_link(QFile::encodeName(target.file).constData(),
                                                  QFile::encodeName(result.previousCopy).constData(), error);
                if (error)
                    throw ImportError(u"No se puede guardar la base de datos anterior como "_s
                                      + result.previousCopy + u": "_s
                                      + QString::fromStdString(error.message()));
            }
        }
        std::error_code error;
        std::filesystem::rename(QFile::encodeName(fresh).constData(),
                                QFile::encodeName(target.file).constData(), error);
        if (error) {
            if (!result.previousCopy.isEmpty())
                QFile::remove(result.previousCopy);
            throw ImportError(u"No se puede poner la base de datos importada en el lugar de "_s + target.file
                              + u": "_s + QString::fromStdString(error.message()));
        }
        QFile::remove(target.file + u"-wal"_s);
        QFile::remove(target.file + u"-shm"_s);
    } catch (...) {
        removeSqliteFile(fresh);
        QDir().rmdir(folder);
        throw;
    }
    removeSqliteFile(fresh);
    QDir().rmdir(folder);
    return result;
}

ImportResult importIntoPostgres(AccessFile& file, const ConnectionParams& target,
                                const ImportOptions& options, ImportWarnings& notices)
{
    Connection conn;
    conn.open(target);
    ImportResult result;
    {
        Transaction transaction(conn);
        // Other workstations' writes wait until the import ends.
        if (goesBesideShop(file, conn, options)) {
            refuseNameClashes(file, conn);
            result.tables = copyAccessTables(file, conn, notices);
            transaction.commit();
            result.besideShop = true;
            return result;
        }
        const QStringList tables = tablesOf(conn);
        if (!tables.isEmpty() && hasRows(conn)) {
            if (!options.replace)
                throw ImportError(
                    textWithData(u"base de datos «"_s + target.database + u"» en "_s + target.host));
        }
        for (const QString& table : tables)
            conn.execute(u"drop table if exists "_s + quoted(table) + u" cascade"_s);
        result.tables = copyIntoNewDatabase(file, conn, options, notices, result.besideShop);
        transaction.commit();
    }
    return result;
}

} // namespace

std::vector<ImportedTable> copyAccessTables(AccessFile& file, Connection& target, ImportWarnings& notices)
{
    // Every definition is read first: a column that cannot be carried stops
    // the import before anything is written.
    std::vector<AccessTable> tables;
    for (const QString& name : file.tableNames())
        tables.push_back(file.table(name));

    std::vector<ImportedTable> copied;
    for (const AccessTable& t : tables) {
        notices.tableStarted(t.name, t.declaredRows);
        ImportedTable copy;
        copy.name = t.name;
        try {
            target.execute(createTable(t, target.backend()));
            QStringList columns;
            for (const AccessColumn& c : t.columns)
                columns.append(c.name);
            BulkInsert insertion(target, t.name, columns);
            copy.readCount = file.readRows(t, [&](const QVariantList& row) {
                insertion.add(row);
                if (insertion.rowsWritten() % 5000 == 0 && insertion.rowsWritten() > 0)
                    notices.copiedRows(insertion.rowsWritten());
            });
            insertion.finish();
            notices.copiedRows(insertion.rowsWritten());
            copy.written = rowsInTarget(target, t.name);
            createIndexes(target, t);
            setCounter(target, t);
        } catch (const DbError& e) {
            throw ImportError(u"El archivo "_s + fileName(file.path()) + u", tabla «"_s + t.name
                              + u"»: la base de datos de la tienda no acepta la tabla o sus filas ("_s
                              + e.text() + u")."_s);
        }
        if (copy.readCount != t.declaredRows)
            throw ImportError(u"El archivo "_s + fileName(file.path()) + u", tabla «"_s + t.name
                              + u"»: está dañado (la tabla dice tener "_s + QString::number(t.declaredRows)
                              + u" filas y se han podido leer "_s + QString::number(copy.readCount)
                              + u")."_s);
        if (copy.written != copy.readCount)
            throw ImportError(u"El archivo "_s + fileName(file.path()) + u", tabla «"_s + t.name
                              + u"»: se han leído "_s + QString::number(copy.readCount)
                              + u" filas y se han escrito "_s + QString::number(copy.written) + u'.');
        notices.tableFinished(copy);
        copied.push_back(copy);
    }
    return copied;
}

ImportResult importAccess(const QString& file, const ConnectionParams& target, const ImportOptions& options,
                          ImportWarnings& notices)
{
    try {
        AccessFile access(file);
        if (access.tableNames().isEmpty())
            throw ImportError(u"El archivo "_s + fileName(file) + u" no tiene ninguna tabla de datos."_s);
        return target.backend == Backend::SQLite ? importIntoSqlite(access, target, options, notices)
                                                 : importIntoPostgres(access, target, options, notices);
    } catch (const ImportError& e) {
        if (e.text().contains(u"no se ha tocado"_s))
            throw;
        throw ImportError(e.text() + u" La base de datos de la tienda no ha cambiado."_s);
    } catch (const Error& e) {
        // The database's own text (often English) after the Spanish sentence.
        throw ImportError(u"No se ha podido importar el archivo "_s + fileName(file)
                          + u". La base de datos de la tienda no ha cambiado.\n\n"_s + e.userText());
    }
}
