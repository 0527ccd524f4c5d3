#include "db/DatabaseCopy.h"

#include "common/LocalFileNames.h"
#include "db/DbError.h"
#include "db/SqlErrorText.h"
#include "db/SqliteFile.h"
#include "platform/Clock.h"
#include "platform/ProcessLauncher.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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

QByteArray nativeName(const QString& file)
{
    return LocalFileNames::encode(file);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Creates the temporary file empty and readable by its owner only: a copy
// cut short is never left readable by others.
void createPrivate(const QString& temp)
{
    const int fd = ::open(nativeName(temp).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DbError(temp + u": "_s + systemError());
    ::close(fd);
}

// The permission bits a copy of `source` gets: the database file's own.
mode_t modeOf(const QString& source)
{
    struct stat info
    {
    };
    if (::stat(nativeName(source).constData(), &info) != 0)
        throw DbError(source + u": "_s + systemError());
    return info.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID | S_ISVTX);
}

// An archive has no file to take its permissions from: its owner's only, and
// its group's too in a folder shared with a group (set-group-id bit).
mode_t archiveMode(const QString& target)
{
    struct stat folder
    {
    };
    const QByteArray path = nativeName(QFileInfo(target).absolutePath());
    if (::stat(path.constData(), &folder) == 0 && (folder.st_mode & S_ISGID))
        return 0660;
    return 0600;
}

void setMode(const QString& file, mode_t mode)
{
    if (::chmod(nativeName(file).constData(), mode) != 0)
        throw DbError(file + u": "_s + systemError());
}

// Writes every byte and makes it durable before the copy takes its name.
void syncFile(const QString& file)
{
    const int fd = ::open(nativeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const QString text = systemError();
        if (fd >= 0)
            ::close(fd);
        throw DbError(file + u": "_s + text);
    }
    ::close(fd);
}

void requireReplaceable(const QString& target)
{
    struct stat info
    {
    };
    if (::lstat(nativeName(target).constData(), &info) != 0)
        return; // nothing there
    if (!S_ISREG(info.st_mode) || !DatabaseCopy::isCopy(target))
        throw DbError(u"«"_s + target + u"» no es una copia hecha por este programa: se deja como está."_s);
}

// A copy cut short (the program killed or the machine switched off) leaves its
// temporary file behind. One not written to for an hour is such a leftover;
// a younger one may be another workstation's copy in progress.
void removeLeftoverTemporaries(const QString& target, const Clock& clock)
{
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    const QDateTime before = clock.now().toUTC().addSecs(-3600);
    const QString prefix = u"."_s + info.fileName() + u'.';
    for (const QFileInfo& leftover : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = leftover.fileName();
        if (name.startsWith(prefix) && name.endsWith(u".tmp"_s) && leftover.lastModified().toUTC() < before)
            DatabaseCopy::removeWithJournals(leftover.absoluteFilePath());
    }
}

// Replaces `target` by `temp` in one step. Journal files left beside an older
// target would be applied to the new file by SQLite, so they go first.
void replaceTarget(const QString& temp, const QString& target)
{
    requireReplaceable(target);
    for (const QString& suffix : {u"-journal"_s, u"-wal"_s, u"-shm"_s})
        ::unlink(nativeName(target + suffix).constData());
    if (std::rename(nativeName(temp).constData(), nativeName(target).constData()) != 0)
        throw DbError(systemError());
}

// Opens the copy read-only and runs SQLite's integrity check on it; with
// `requiredTable`, the copy must also hold that table.
void checkIntegrity(const QString& file, const QString& requiredTable)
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
        if (result == u"ok"_s && !requiredTable.isEmpty()) {
            QSqlQuery table(db);
            table.prepare(u"select 1 from sqlite_master where type = 'table' and lower(name) = lower(?)"_s);
            table.addBindValue(requiredTable);
            if (!table.exec() || !table.next())
                result = u"no tiene la tabla "_s + requiredTable;
        }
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
    int rc = sqlite3_open_v2(nativeName(sourceFile).constData(), &source, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        fail(sourceFile, rc);
    sqlite3_busy_timeout(source, int(std::chrono::milliseconds(sqliteBusyWait).count()));
    rc = sqlite3_open_v2(nativeName(temp).constData(), &copy, SQLITE_OPEN_READWRITE, nullptr);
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
    // The mark that tells the program's copies from other files.
    const QByteArray mark = "PRAGMA application_id = " + QByteArray::number(DatabaseCopy::kCopyMark);
    rc = sqlite3_exec(copy, mark.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(temp, rc);
    sqlite3_close(copy);
    sqlite3_close(source);
}

void snapshotSqlite(const ConnectionParams& source, const QString& target, const QString& temp,
                    const QString& requiredTable)
{
    createPrivate(temp);
    backupSqlite(source.file, temp);
    checkIntegrity(temp, requiredTable);
    syncFile(temp);
    setMode(temp, modeOf(source.file));
    replaceTarget(temp, target);
}

void snapshotPostgres(const ConnectionParams& source, const QString& temp, ProcessLauncher& processes)
{
    createPrivate(temp);
    // Every connection value goes through the environment: the password stays off
    // the command line, and a database name is never read as a connection string.
    QProcessEnvironment environment;
    environment.insert(u"PGHOST"_s, source.host);
    environment.insert(u"PGPORT"_s, QString::number(source.port));
    environment.insert(u"PGDATABASE"_s, source.database);
    environment.insert(u"PGUSER"_s, source.user);
    environment.insert(u"PGPASSWORD"_s, source.password);
    if (!source.applicationName.isEmpty())
        environment.insert(u"PGAPPNAME"_s, source.applicationName);
    const ProcessLauncher::RunResult result
        = processes.run(u"pg_dump"_s, {u"--format=custom"_s, u"--no-password"_s, u"--file="_s + temp},
                        environment, pgDumpTimeout);
    if (!result.started)
        throw DbError(u"pg_dump no se ha podido ejecutar."_s);
    if (!result.finished)
        throw DbError(u"pg_dump no ha terminado a tiempo."_s);
    if (result.exitCode != 0)
        throw DbError(QString::fromLocal8Bit(result.standardError).trimmed());
    if (!DatabaseCopy::isCopy(temp))
        throw DbError(u"pg_dump no ha escrito un archivo de copia."_s);
    syncFile(temp);
}

} // namespace

namespace DatabaseCopy {

void removeWithJournals(const QString& file)
{
    for (const QString& suffix : {QString(), u"-journal"_s, u"-wal"_s, u"-shm"_s})
        ::unlink(nativeName(file + suffix).constData());
}

void snapshot(const ConnectionParams& source, const QString& targetFile, ProcessLauncher& processes,
              const Clock& clock, const QString& requiredTable)
{
    const QString target = QFileInfo(targetFile).absoluteFilePath();
    removeLeftoverTemporaries(target, clock);
    const QString temp = temporaryName(target);
    try {
        requireReplaceable(target); // before the work of a copy that could not take its name
        if (source.backend == Backend::SQLite) {
            snapshotSqlite(source, target, temp, requiredTable);
        } else {
            snapshotPostgres(source, temp, processes);
            setMode(temp, archiveMode(target));
            replaceTarget(temp, target);
        }
    } catch (const DbError& e) {
        removeWithJournals(temp);
        throw DbError(u"No se ha podido copiar la base de datos en "_s + target + u": "_s + e.text());
    }
}

void copyFinished(const QString& copyFile, const QString& targetFile, const Clock& clock)
{
    const QString target = QFileInfo(targetFile).absoluteFilePath();
    removeLeftoverTemporaries(target, clock);
    const QString temp = temporaryName(target);
    try {
        requireReplaceable(target);
        if (!isCopy(copyFile))
            throw DbError(u"«"_s + copyFile + u"» no es una copia hecha por este programa."_s);
        createPrivate(temp);
        const int in = ::open(nativeName(copyFile).constData(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(nativeName(temp).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        bool ok = in >= 0 && out >= 0;
        QString text = ok ? QString() : systemError();
        char buffer[1 << 16];
        while (ok) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n == 0)
                break;
            ok = n > 0 && ::write(out, buffer, size_t(n)) == n;
            if (!ok)
                text = systemError();
        }
        if (ok && ::fsync(out) != 0) {
            ok = false;
            text = systemError();
        }
        if (in >= 0)
            ::close(in);
        if (out >= 0 && ::close(out) != 0 && ok) {
            ok = false;
            text = systemError();
        }
        if (!ok)
            throw DbError(text);
        setMode(temp, modeOf(copyFile));
        replaceTarget(temp, target);
    } catch (const DbError& e) {
        removeWithJournals(temp);
        throw DbError(u"No se ha podido copiar la base de datos en "_s + target + u": "_s + e.text());
    }
}

bool isCopy(const QString& file)
{
    const int fd = ::open(nativeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char header[100] = {};
    const ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    if (n >= 5 && std::memcmp(header, "PGDMP", 5) == 0)
        return true;
    if (n < 72 || std::memcmp(header, "SQLite format 3", 16) != 0)
        return false;
    const quint32 id = (quint32(header[68]) << 24) | (quint32(header[69]) << 16) | (quint32(header[70]) << 8)
        | quint32(header[71]);
    return id == kCopyMark;
}

} // namespace DatabaseCopy
