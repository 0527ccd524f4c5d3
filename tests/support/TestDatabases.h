#pragma once

#include "db/ConnectionParams.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A throwaway, empty database for one test: a new SQLite file in a temporary
// folder, or a new database on the PostgreSQL server named by the environment
// (PORTALYX_TEST_PGHOST, _PGPORT, _PGUSER, _PGPASSWORD; .ci/run sets them).
// The database is dropped / the folder removed when the object goes away.
class TestDatabase
{
public:
    ~TestDatabase();
    const ConnectionParams& params() const { return m_params; }
    // A folder that lives as long as the database (for copies, files, ...).
    QString folder() const { return m_dir.path(); }

    static std::unique_ptr<TestDatabase> create(Backend backend);

private:
    TestDatabase() = default;
    ConnectionParams m_params;
    QTemporaryDir m_dir;
    QString m_adminConnection;
};

namespace TestBackends {

// True when a PostgreSQL server for tests is configured.
bool postgresConfigured();
// Parameters of the server's maintenance database "postgres" (for admin work).
ConnectionParams postgresAdmin();
// Adds the column "backend" and one row per backend ("sqlite", "postgresql").
void addColumnAndRows();
QString name(Backend backend);

} // namespace TestBackends

// In a data-driven test: fetches the "backend" column and skips PostgreSQL rows
// when no server is configured (outside CI; under CI a missing server fails).
#define PORTALYX_FETCH_BACKEND(var)                                                                          \
    QFETCH(Backend, var);                                                                                    \
    if (var == Backend::PostgreSQL)                                                                          \
    PORTALYX_REQUIRE_POSTGRES()

// In a test that needs the PostgreSQL server: skips it when no server is
// configured (outside CI; under CI a missing server fails).
#define PORTALYX_REQUIRE_POSTGRES()                                                                          \
    if (!TestBackends::postgresConfigured()) {                                                               \
        if (qEnvironmentVariableIsSet("CI"))                                                                 \
            QFAIL("PostgreSQL test server not configured (PORTALYX_TEST_PGHOST)");                           \
        QSKIP("PostgreSQL test server not configured (set PORTALYX_TEST_PGHOST/PGPORT/PGUSER/PGPASSWORD)");  \
    }

Q_DECLARE_METATYPE(Backend)
