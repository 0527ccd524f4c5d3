#include "db/ConnectionLink.h"

#include <QFile>
#include <QSqlDriver>
#include <QVariant>

#include <dlfcn.h>
#include <libpq-fe.h>
#include <sys/stat.h>

namespace {

// The two functions of libpq this file uses, from the libpq that Qt's
// PostgreSQL driver loaded: the program does not link libpq, so that a start
// on a SQLite shop never reads it and its security libraries from disk. Null
// when no libpq can be found (then no PostgreSQL connection can exist).
struct LibPq
{
    decltype(&PQstatus) status = nullptr;
    decltype(&PQconsumeInput) consumeInput = nullptr;
};

const LibPq& libpq()
{
    static const LibPq functions = [] {
        LibPq found;
        void* library = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
        if (!library)
            library = dlopen("libpq.so.5", RTLD_NOW);
        if (library) {
            found.status = reinterpret_cast<decltype(&PQstatus)>(dlsym(library, "PQstatus"));
            found.consumeInput
                = reinterpret_cast<decltype(&PQconsumeInput)>(dlsym(library, "PQconsumeInput"));
        }
        if (!found.status || !found.consumeInput)
            found = {};
        return found;
    }();
    return functions;
}

// libpq's connection behind Qt's driver; null when there is none.
PGconn* serverConnection(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Qt's driver names the type by libpq's struct tag.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

bool fileStillThere(const QString& file, const ConnectionLink::FileIdentity& opened)
{
    return opened.exists && ConnectionLink::identify(file) == opened;
}

} // namespace

namespace ConnectionLink {

FileIdentity identify(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino, true};
}

bool reaches(const QSqlDatabase& db, Backend backend, const QString& file, const FileIdentity& opened)
{
    if (backend == Backend::SQLite)
        return db.isValid() && db.isOpen() && fileStillThere(file, opened);
    PGconn* server = serverConnection(db);
    const LibPq& pq = libpq();
    if (!server || !pq.status || pq.status(server) == CONNECTION_BAD)
        return false;
    // An idle connection has nothing to read unless the server ended it: then
    // its farewell and the closed socket are read here, and libpq marks the
    // connection bad. The farewell and the end of the stream may come in two
    // reads.
    for (int read = 0; read < 2; ++read) {
        if (pq.consumeInput(server) != 1 || pq.status(server) != CONNECTION_OK)
            return false;
    }
    return true;
}

bool broken(const QSqlDatabase& db, Backend backend, const QString& file, const FileIdentity& opened)
{
    if (backend == Backend::SQLite)
        return !fileStillThere(file, opened);
    PGconn* server = serverConnection(db);
    const LibPq& pq = libpq();
    return !server || !pq.status || pq.status(server) == CONNECTION_BAD;
}

} // namespace ConnectionLink
