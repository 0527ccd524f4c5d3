#include "TestDatabases.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace TestBackends {

bool postgresConfigured()
{
    return qEnvironmentVariableIsSet("PORTALYX_TEST_PGHOST");
}

ConnectionParams postgresAdmin()
{
    ConnectionParams p;
    p.backend = Backend::PostgreSQL;
    p.host = qEnvironmentVariable("PORTALYX_TEST_PGHOST");
    p.port = qEnvironmentVariableIntValue("PORTALYX_TEST_PGPORT");
    if (p.port == 0)
        p.port = 5432;
    p.user = qEnvironmentVariable("PORTALYX_TEST_PGUSER", u"postgres"_s);
    p.password = qEnvironmentVariable("PORTALYX_TEST_PGPASSWORD");
    p.database = u"postgres"_s;
    return p;
}

void addColumnAndRows()
{
    QTest::addColumn<Backend>("backend");
    QTest::newRow("sqlite") << Backend::SQLite;
    QTest::newRow("postgresql") << Backend::PostgreSQL;
}

QString name(Backend backend)
{
    return backend == Backend::SQLite ? u"sqlite"_s : u"postgresql"_s;
}

} // namespace TestBackends

namespace {

// Runs one statement on the server's maintenance database.
void adminExecute(const QString& connectionName, const QString& sql)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen() && !db.open())
        qFatal("PostgreSQL test server: %s", qPrintable(db.lastError().text()));
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("PostgreSQL test server: %s", qPrintable(q.lastError().text()));
}

} // namespace

std::unique_ptr<TestDatabase> TestDatabase::create(Backend backend)
{
    std::unique_ptr<TestDatabase> t(new TestDatabase);
    if (!t->m_dir.isValid())
        qFatal("cannot create a temporary folder");
    const QString id = QUuid::createUuid().toString(QUuid::Id128).left(16);
    if (backend == Backend::SQLite) {
        t->m_params.backend = Backend::SQLite;
        t->m_params.file = t->m_dir.filePath(u"tienda.db"_s);
        QFile f(t->m_params.file); // an empty file is an empty SQLite database
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(t->m_params.file));
        return t;
    }
    const ConnectionParams admin = TestBackends::postgresAdmin();
    t->m_adminConnection = u"test-admin-"_s + id;
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, t->m_adminConnection);
    db.setHostName(admin.host);
    db.setPort(admin.port);
    db.setUserName(admin.user);
    db.setPassword(admin.password);
    db.setDatabaseName(admin.database);
    t->m_params = admin;
    t->m_params.database = u"portalyx_test_"_s + id;
    adminExecute(t->m_adminConnection, u"create database "_s + t->m_params.database);
    return t;
}

TestDatabase::~TestDatabase()
{
    if (m_adminConnection.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_adminConnection, false);
        if (db.isOpen() || db.open()) {
            QSqlQuery q(db);
            // Connections of the test that are still open must not keep the database alive.
            q.exec(u"drop database if exists "_s + m_params.database + u" with (force)"_s);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(m_adminConnection);
}
