#include "db/WorkstationLock.h"

#include "common/IgnoreFailure.h"
#include "common/LogCategories.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlErrorText.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// The advisory lock key of the start-up's shared work ("Portalyx" in ASCII).
constexpr qint64 kLockKey = 0x506F7274616C7978;

// SQLite's busy timeout outside the lock (the one the connection opens with).
constexpr int kSqliteBusyWait = 5000;

// SQLITE_BUSY and PostgreSQL's lock_not_available.
bool isTimeout(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    return code == u"5"_s || code == u"55P03"_s;
}

// A wait for another workstation from this long on is on record.
constexpr qint64 kNotedWait = 1000;

QString timeoutText(std::chrono::milliseconds pause)
{
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(pause).count();
    qCWarning(lcDb) << "Bloqueo de puestos: otro puesto no lo ha soltado en" << seconds << "segundos";
    return u"Otro puesto está actualizando la base de datos y no ha terminado en %1 segundos. "
           u"Vuelva a abrir el programa dentro de unos minutos."_s.arg(seconds);
}

void run(QSqlQuery& q, const QString& sql, std::chrono::milliseconds pause)
{
    if (q.exec(sql))
        return;
    if (isTimeout(q.lastError()))
        throw Error(timeoutText(pause));
    throw dbErrorFrom(q.lastError());
}

} // namespace

WorkstationLock::WorkstationLock(Connection& connection, std::chrono::milliseconds maxWait)
    : m_connection(connection)
{
    if (!connection.isOpen())
        throw DbError(u"La conexión con la base de datos no está abierta."_s);
    const qint64 ms = std::max<qint64>(1, maxWait.count());
    QElapsedTimer waited;
    waited.start();
    QSqlQuery q(connection.database());
    if (connection.backend() == Backend::SQLite) {
        run(q, u"PRAGMA busy_timeout = %1"_s.arg(ms), maxWait);
        try {
            connection.beginTransaction();
        } catch (const DbError&) {
            QSqlQuery restore(connection.database());
            restore.exec(u"PRAGMA busy_timeout = %1"_s.arg(kSqliteBusyWait));
            // BEGIN IMMEDIATE only fails this way when the wait ran out.
            throw Error(timeoutText(maxWait));
        }
        run(q, u"PRAGMA busy_timeout = %1"_s.arg(kSqliteBusyWait), maxWait);
    } else {
        run(q, u"SET lock_timeout = %1"_s.arg(ms), maxWait);
        try {
            run(q, u"select pg_advisory_lock(%1)"_s.arg(kLockKey), maxWait);
        } catch (...) {
            QSqlQuery restore(connection.database());
            restore.exec(u"RESET lock_timeout"_s);
            throw;
        }
        // From here on this session holds the lock: losing it must fail the
        // work, not go on in a new session without the lock.
        connection.holdSessionLock();
        try {
            run(q, u"RESET lock_timeout"_s, maxWait);
        } catch (...) {
            connection.dropSessionLock();
            throw;
        }
    }
    m_held = true;
    if (waited.elapsed() >= kNotedWait)
        qCInfo(lcDb) << "Bloqueo de puestos: esperado" << waited.elapsed() << "ms a otro puesto";
}

WorkstationLock::~WorkstationLock()
{
    if (!m_held || !m_connection.isOpen())
        return;
    if (m_connection.backend() == Backend::SQLite) {
        m_connection.rollbackTransaction();
    } else {
        // The session is gone, and the lock with it.
        ignoreFailure<DbError>(lcDb(), "El bloqueo de los puestos no se suelta: la sesión ya no existe",
                               [this] {
                                   QSqlQuery q(m_connection.database());
                                   q.exec(u"select pg_advisory_unlock(%1)"_s.arg(kLockKey));
                               });
        m_connection.dropSessionLock();
    }
}

void WorkstationLock::release()
{
    if (!m_held)
        return;
    m_held = false;
    if (m_connection.backend() == Backend::SQLite) {
        m_connection.commitTransaction();
    } else {
        const auto dropped = qScopeGuard([this] { m_connection.dropSessionLock(); });
        QSqlQuery q(m_connection.database());
        if (!q.exec(u"select pg_advisory_unlock(%1)"_s.arg(kLockKey)))
            throw dbErrorFrom(q.lastError());
    }
}
