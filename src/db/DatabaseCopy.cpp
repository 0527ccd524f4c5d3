#include "db/DatabaseCopy.h"

#include "db/DbError.h"
#include "db/SqlErrorText.h"
#include "db/SqliteFile.h"
#include "platform/ProcessLauncher.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

constexpr std::chrono::minutes pgDumpTimeout {10};

// A name beside the target that nobody else uses; the copy becomes the target
// only once it is complete and checked.
QString temporaryName(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + u"/."_s + info.fileName() + u'.'
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + u".tmp"_s;
}

void removeWithJournals(const QString& file)
{
    for (const QString& suffix : {QString(), u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(file + suffix);
}

// A copy cut short (the program killed or the machine switched off) leaves its
// temporary file behind. One not written to for an hour is such a leftover;
// a younger one may be another workstation's copy in progress.
void removeLeftoverTemporaries(const QString& target)
{
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const QString prefix = u"."_s + info.fileName() + u'.';
    for (const QFileInfo& leftover : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = leftover.fileName();
        if (name.startsWith(prefix) && name.endsWith(u".tmp"_s) && leftover.lastModified().toUTC() < before)
            removeWithJournals(leftover.absoluteFilePath());
    }
}

// Replaces `target` by `temp` in one step. Journal files left beside an older
// target would be applied to the new file by SQLite, so they go first.
void replaceTarget(const QString& temp, const QString& target)
{
    for (const QString& suffix : {u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(target + suffix);
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
        throw DbError(QString::fromLocal8Bit(std::strerror(errno)));
}

// Opens the copy read-only and runs SQLite's integrity check on it.
void checkIntegrity(const QString& file)
{
    const QString name = u"portalyx-copy-check-"_s + QUuid::createUuid().toString(QUuid::Id128);
    QString result;
    {
        QSqlDatabase db = SqliteFile::open(name, file, u"ro");
        QSqlQuery q(db);
        if (!q.exec(u"PRAGMA integrity_check"_s))
            result = sqlErrorText(q.lastError());
        else if (q.next())
            result = q.value(0).toString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (result != u"ok"_s)
        throw DbError(u"integrity_check: "_s + result);
}

// How long the copy waits for a writer that holds the database.
constexpr std::chrono::seconds sqliteBusyWait {10};

// Copies the live file page by page through SQLite's online backup, in one
// step: the copy is the database as one read transaction sees it, however
// other connections write meanwhile, and costs a plain read of the file
// instead of the rebuild that VACUUM INTO does.
void backupSqlite(const QString& sourceFile, const QString& temp)
{
    sqlite3* source = nullptr;
    sqlite3* copy = nullptr;
    const auto fail = [&](const QString& file, int code) {
        const QString text = file + u": "_s + QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_close(copy);
        sqlite3_close(source);
        throw DbError(text);
    };
    // Without SQLITE_OPEN_CREATE a missing database is an error, never a new empty file.
    int rc = sqlite3_open_v2(QFile::encodeName(sourceFile).constData(), &source, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        fail(sourceFile, rc);
    sqlite3_busy_timeout(source, int(std::chrono::milliseconds(sqliteBusyWait).count()));
    rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                         nullptr);
    if (rc != SQLITE_OK)
        fail(temp, rc);
    // The temporary file is thrown away unless complete: it needs no journal
    // of its own, and a copy cut short leaves nothing else behind.
    sqlite3_exec(copy, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    if (backup == nullptr)
        fail(temp, sqlite3_errcode(copy));
    const auto deadline = std::chrono::steady_clock::now() + sqliteBusyWait;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
             && std::chrono::steady_clock::now() < deadline);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        fail(sourceFile, rc);
    // The copy is a single file: out of the live database's WAL mode, so that
    // opening it leaves no journal files beside it.
    rc = sqlite3_exec(copy, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(temp, rc);
    sqlite3_close(copy);
    sqlite3_close(source);
}

void snapshotSqlite(const ConnectionParams& source, const QString& target, const QString& temp)
{
    backupSqlite(source.file, temp);
    checkIntegrity(temp);
    replaceTarget(temp, target);
}

void snapshotPostgres(const ConnectionParams& source, const QString& temp, ProcessLauncher& processes)
{
    // Every connection value goes through the environment: the password stays off
    // the command line, and a database name is never read as a connection string.
    QProcessEnvironment environment;
    environment.insert(u"PGHOST"_s, source.host);
    environment.insert(u"PGPORT"_s, QString::number(source.port));
    environment.insert(u"PGDATABASE"_s, source.database);
    environment.insert(u"PGUSER"_s, source.user);
    environment.insert(u"PGPASSWORD"_s, source.password);
    const ProcessLauncher::RunResult result
        = processes.run(u"pg_dump"_s, {u"--format=custom"_s, u"--no-password"_s, u"--file="_s + temp},
                        environment, pgDumpTimeout);
    if (!result.started)
        throw DbError(u"pg_dump no se ha podido ejecutar."_s);
    if (!result.finished)
        throw DbError(u"pg_dump no ha terminado a tiempo."_s);
    if (result.exitCode != 0)
        throw DbError(QString::fromLocal8Bit(result.standardError).trimmed());
}

} // namespace

namespace DatabaseCopy {

void snapshot(const ConnectionParams& source, const QString& targetFile, ProcessLauncher& processes)
{
    const QString target = QFileInfo(targetFile).absoluteFilePath();
    removeLeftoverTemporaries(target);
    const QString temp = temporaryName(target);
    try {
        if (source.backend == Backend::SQLite) {
            snapshotSqlite(source, target, temp);
        } else {
            snapshotPostgres(source, temp, processes);
            replaceTarget(temp, target);
        }
    } catch (const DbError& e) {
        removeWithJournals(temp);
        throw DbError(u"No se ha podido copiar la base de datos en "_s + target + u": "_s + e.text());
    }
}

} // namespace DatabaseCopy
