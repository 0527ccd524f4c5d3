#include "db/DatabaseCopy.h"

#include "db/DbError.h"
#include "db/SqlErrorText.h"
#include "db/SqliteFile.h"
#include "platform/ProcessLauncher.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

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

void snapshotSqlite(const ConnectionParams& source, const QString& target, const QString& temp)
{
    Connection connection;
    connection.open(source);
    {
        // VACUUM INTO writes a consistent snapshot even while other connections write.
        QSqlQuery q(connection.database());
        if (!q.prepare(u"VACUUM INTO ?"_s))
            throw DbError(sqlErrorText(q.lastError()));
        q.addBindValue(temp);
        if (!q.exec())
            throw DbError(sqlErrorText(q.lastError()));
    }
    connection.close();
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
