#include "db/DatabaseRestore.h"

#include "common/LocalFileNames.h"
#include "common/LogCategories.h"
#include "db/DatabaseCopy.h"
#include "db/DbError.h"
#include "db/SqlErrorText.h"
#include "db/SqliteFile.h"
#include "platform/ProcessLauncher.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr std::chrono::minutes kToolTimeout {30};
constexpr std::chrono::seconds kSqliteBusyWait {30};
// How long the restore waits for a lock another session holds on the shop's
// tables before it gives up (and changes nothing).
constexpr int kLockTimeoutMs = 30000;

QString toolError(const QString& tool, const ProcessLauncher::RunResult& result)
{
    if (!result.started)
        return tool + u" no se ha podido ejecutar."_s;
    if (!result.finished)
        return tool + u" no ha terminado a tiempo."_s;
    return tool + u": "_s + QString::fromLocal8Bit(result.standardError).trimmed();
}

void checkSqliteCopy(const QString& file, const QString& requiredTable)
{
    const QString name = u"portalyx-restore-check-"_s + QUuid::createUuid().toString(QUuid::Id128);
    QString problem;
    {
        QSqlDatabase db = SqliteFile::open(name, file, u"ro");
        QSqlQuery q(db);
        if (!q.exec(u"PRAGMA integrity_check"_s))
            problem = sqlErrorText(q.lastError());
        else if (q.next() && q.value(0).toString() != u"ok"_s)
            problem = u"la comprobación de integridad dice: "_s + q.value(0).toString();
        q.finish();
        if (problem.isEmpty() && !requiredTable.isEmpty()) {
            QSqlQuery table(db);
            table.prepare(u"select 1 from sqlite_master where type = 'table' and lower(name) = lower(?)"_s);
            table.addBindValue(requiredTable);
            if (!table.exec() || !table.next())
                problem = u"no tiene la tabla "_s + requiredTable + u" de una tienda"_s;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!problem.isEmpty())
        throw DbError(problem);
}

void checkPostgresArchive(const QString& file, const QString& requiredTable, ProcessLauncher& processes)
{
    QTemporaryDir work;
    if (!work.isValid())
        throw DbError(u"no se ha podido crear una carpeta temporal: "_s + work.errorString());
    if (!requiredTable.isEmpty()) {
        const QString list = work.filePath(u"lista"_s);
        const auto listed
            = processes.run(u"pg_restore"_s, {u"--list"_s, u"--file="_s + list, file}, {}, kToolTimeout);
        if (!listed.finished || listed.exitCode != 0)
            throw DbError(toolError(u"pg_restore"_s, listed));
        QFile contents(list);
        if (!contents.open(QIODevice::ReadOnly))
            throw DbError(u"no se ha podido leer la lista de la copia."_s);
        const QRegularExpression tableLine(u"\\bTABLE public "_s
                                               + QRegularExpression::escape(requiredTable.toLower()) + u" "_s,
                                           QRegularExpression::CaseInsensitiveOption);
        if (!tableLine.match(QString::fromUtf8(contents.readAll())).hasMatch())
            throw DbError(u"no tiene la tabla "_s + requiredTable + u" de una tienda"_s);
    }
    // Reading the whole archive (every table's data) into nothing proves that
    // every byte of it can be read back.
    const auto read = processes.run(u"pg_restore"_s, {u"--file=/dev/null"_s, file}, {}, kToolTimeout);
    if (!read.finished || read.exitCode != 0)
        throw DbError(toolError(u"pg_restore"_s, read));
}

// The value of a one-row pragma of an open SQLite handle.
QByteArray pragma(sqlite3* db, const char* name)
{
    sqlite3_stmt* statement = nullptr;
    QByteArray value;
    const QByteArray sql = QByteArray("PRAGMA ") + name;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
}

// Prepares `prepared` (a private copy of the copy) to become the shop: the
// shop's own application id, not the copy's mark.
void takeShopIdentity(const QString& prepared, const QByteArray& applicationId)
{
    sqlite3* db = nullptr;
    int rc
        = sqlite3_open_v2(LocalFileNames::encode(prepared).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, QByteArray("PRAGMA application_id = " + applicationId).constData(), nullptr,
                          nullptr, nullptr);
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw DbError(prepared + u": "_s + text);
}

} // namespace

namespace DatabaseRestore {

std::optional<Backend> engineOf(const QString& file)
{
    const int fd = ::open(LocalFileNames::encode(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char header[16] = {};
    const ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    if (n == 16 && std::memcmp(header, "SQLite format 3", 16) == 0)
        return Backend::SQLite;
    if (n >= 5 && std::memcmp(header, "PGDMP", 5) == 0)
        return Backend::PostgreSQL;
    return std::nullopt;
}

void checkCopy(const QString& file, Backend backend, const QString& requiredTable, ProcessLauncher& processes)
{
    const QFileInfo info(file);
    if (!info.isFile())
        throw DbError(u"«"_s + file + u"» no existe o no es un archivo."_s);
    const std::optional<Backend> engine = engineOf(file);
    if (!engine || !DatabaseCopy::isCopy(file))
        throw DbError(u"«"_s + file + u"» no es una copia hecha por este programa."_s);
    if (*engine != backend)
        throw DbError(u"«"_s + file + u"» es una copia de una base de datos "_s
                      + (*engine == Backend::SQLite ? u"SQLite"_s : u"PostgreSQL"_s)
                      + u", y la de la tienda es "_s
                      + (backend == Backend::SQLite ? u"SQLite"_s : u"PostgreSQL"_s) + u"."_s);
    try {
        if (backend == Backend::SQLite)
            checkSqliteCopy(file, requiredTable);
        else
            checkPostgresArchive(file, requiredTable, processes);
    } catch (const DbError& e) {
        throw DbError(u"La copia «"_s + file + u"» no está bien: "_s + e.text());
    }
}

void restoreSqlite(const QString& copyFile, const QString& shopFile, const Clock& clock)
{
    sqlite3* shop = nullptr;
    sqlite3* source = nullptr;
    const QFileInfo shopInfo(shopFile);
    const QString prepared = shopInfo.absolutePath() + u"/."_s + shopInfo.fileName() + u".restaurar"_s;
    const auto fail = [&](const QString& text) {
        sqlite3_close(source);
        sqlite3_close(shop);
        DatabaseCopy::removeWithJournals(prepared);
        throw DbError(u"No se ha podido restaurar la copia en "_s + shopFile + u": "_s + text);
    };
    // Without SQLITE_OPEN_CREATE a missing shop is an error, never a new file.
    int rc = sqlite3_open_v2(LocalFileNames::encode(shopFile).constData(), &shop, SQLITE_OPEN_READWRITE,
                             nullptr);
    if (rc != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_busy_timeout(shop, int(std::chrono::milliseconds(kSqliteBusyWait).count()));
    // (A shop in WAL mode stays so: the backup keeps the destination's mode.)
    const QByteArray applicationId = pragma(shop, "application_id");
    if (applicationId.isEmpty())
        fail(QString::fromUtf8(sqlite3_errmsg(shop)));

    // The copy itself stays as it is (it may be needed again): a private
    // copy of it beside the shop takes the shop's identity and is what is
    // written into the shop.
    try {
        // A restore cut short leaves this file behind: it is only ever ours.
        DatabaseCopy::removeWithJournals(prepared);
        DatabaseCopy::copyFinished(copyFile, prepared, clock);
        takeShopIdentity(prepared, applicationId);
    } catch (const DbError& e) {
        fail(e.text());
    }
    rc = sqlite3_open_v2(LocalFileNames::encode(prepared).constData(), &source, SQLITE_OPEN_READONLY,
                         nullptr);
    if (rc != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errstr(rc)));

    // One step over every page: one write transaction on the shop, under its
    // lock. A writer of another workstation holding the lock is waited for,
    // a bounded time.
    sqlite3_backup* backup = sqlite3_backup_init(shop, "main", source, "main");
    if (backup == nullptr)
        fail(QString::fromUtf8(sqlite3_errmsg(shop)));
    const auto deadline = std::chrono::steady_clock::now() + kSqliteBusyWait;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(100);
    } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && std::chrono::steady_clock::now() < deadline);
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        fail(u"otro puesto está escribiendo en la base de datos; inténtelo de nuevo en un momento."_s);
    if (rc != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_close(source);
    source = nullptr;
    sqlite3_close(shop);
    shop = nullptr;
    DatabaseCopy::removeWithJournals(prepared);
    qCInfo(lcCopies) << "Copia restaurada en la base de datos SQLite" << shopFile;
}

void restorePostgres(const ConnectionParams& shop, const QString& archive, ProcessLauncher& processes)
{
    const auto fail = [&](const QString& text) {
        throw DbError(u"No se ha podido restaurar la copia en la base de datos "_s + shop.database + u": "_s
                      + text);
    };
    // The script holds the shop's data: it lives in a folder of this user only.
    QTemporaryDir work;
    if (!work.isValid())
        fail(work.errorString());
    const QString script = work.filePath(u"restaurar.sql"_s);
    const auto written = processes.run(
        u"pg_restore"_s, {u"--clean"_s, u"--if-exists"_s, u"--no-owner"_s, u"--file="_s + script, archive},
        {}, kToolTimeout);
    if (!written.finished || written.exitCode != 0)
        fail(toolError(u"pg_restore"_s, written));

    // Before the archive's own objects: the tables, views and sequences of
    // the schema "public" that this role owns, so that a table made after
    // the copy does not outlive the restore.
    const QString prelude = work.filePath(u"vaciar.sql"_s);
    QFile preludeFile(prelude);
    if (!preludeFile.open(QIODevice::WriteOnly))
        fail(preludeFile.errorString());
    preludeFile.write(R"sql(DO $$
DECLARE r record;
BEGIN
  FOR r IN SELECT c.relname, c.relkind FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
           WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p', 'v', 'm', 'S')
             AND pg_get_userbyid(c.relowner) = current_user
           ORDER BY c.relkind
  LOOP
    EXECUTE format(CASE r.relkind WHEN 'v' THEN 'DROP VIEW IF EXISTS public.%I CASCADE'
                                  WHEN 'm' THEN 'DROP MATERIALIZED VIEW IF EXISTS public.%I CASCADE'
                                  WHEN 'S' THEN 'DROP SEQUENCE IF EXISTS public.%I CASCADE'
                                  ELSE 'DROP TABLE IF EXISTS public.%I CASCADE' END, r.relname);
  END LOOP;
END $$;
)sql");
    preludeFile.close();

    // Every connection value goes through the environment: the password
    // stays off the command line, a database name is never read as a
    // connection string.
    QProcessEnvironment environment;
    environment.insert(u"PGHOST"_s, shop.host);
    environment.insert(u"PGPORT"_s, QString::number(shop.port));
    environment.insert(u"PGDATABASE"_s, shop.database);
    environment.insert(u"PGUSER"_s, shop.user);
    environment.insert(u"PGPASSWORD"_s, shop.password);
    environment.insert(u"PGOPTIONS"_s, u"-c lock_timeout=%1"_s.arg(kLockTimeoutMs));
    const auto restored
        = processes.run(u"psql"_s,
                        {u"--no-psqlrc"_s, u"--quiet"_s, u"--no-password"_s, u"--single-transaction"_s,
                         u"--set=ON_ERROR_STOP=1"_s, u"--file="_s + prelude, u"--file="_s + script},
                        environment, kToolTimeout);
    if (!restored.finished || restored.exitCode != 0)
        fail(toolError(u"psql"_s, restored));
    qCInfo(lcCopies) << "Copia restaurada en la base de datos PostgreSQL" << shop.database;
}

QStringList otherSessions(Connection& connection)
{
    QSqlQuery q(connection.database());
    if (!q.exec(u"select coalesce(application_name, ''), coalesce(host(client_addr), '') "
                u"from pg_stat_activity where datname = current_database() and pid <> pg_backend_pid() "
                u"and backend_type = 'client backend' order by application_name, client_addr"_s))
        throw DbError(sqlErrorText(q.lastError()));
    QStringList sessions;
    while (q.next()) {
        QString name = q.value(0).toString();
        if (name.isEmpty())
            name = u"un programa sin nombre"_s;
        const QString address = q.value(1).toString();
        sessions.append(address.isEmpty() ? name : QString(name + u" ("_s + address + u")"_s));
    }
    return sessions;
}

} // namespace DatabaseRestore
