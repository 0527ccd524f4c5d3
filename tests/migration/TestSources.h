#pragma once

#include "db/OdbcDataSources.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The earlier programs' data sources for tests: SQLite files reached through
// the SQLite ODBC driver, registered in a relocated registry (set up before the
// first ODBC call of the process, so the machine's data sources are never read).
class TestSources
{
public:
    // Relocates the registry; false (and a skip, or a failure under CI) when
    // Qt's ODBC driver is missing.
    bool prepare()
    {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
            if (qEnvironmentVariableIsSet("CI"))
                qFatal("Qt's ODBC driver is not installed");
            return false;
        }
        OdbcDataSources::relocateRegistry(m_dir.filePath(QStringLiteral("odbc")));
        return true;
    }

    // Makes the data source `dsn` over a new SQLite file, running `sql` (one
    // statement per item) on it first.
    void create(const QString& dsn, const QStringList& sql)
    {
        const QString file = m_dir.filePath(dsn + QString::number(++m_files) + QStringLiteral(".db"));
        {
            QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("origen-prueba"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(db.transaction());
            for (const QString& s : sql)
                QVERIFY2(q.exec(s), qPrintable(s + QStringLiteral(": ") + q.lastError().text()));
            QVERIFY(db.commit());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("origen-prueba"));
        QVERIFY(OdbcDataSources::configureDataSource(
            OdbcDataSources::AddSystemDsn, QStringLiteral("SQLite3"),
            {{QStringLiteral("DSN"), dsn}, {QStringLiteral("Database"), file}}));
    }

    // Makes `dsn` unreachable: its database lies in a folder that does not
    // exist, so the driver cannot connect. (unixODBC keeps the driver of a data
    // source it has used for the rest of the process, so a removed entry would
    // still open.)
    void remove(const QString& dsn)
    {
        QVERIFY(OdbcDataSources::configureDataSource(
            OdbcDataSources::ConfigSystemDsn, QStringLiteral("SQLite3"),
            {{QStringLiteral("DSN"), dsn},
             {QStringLiteral("Database"), m_dir.filePath(QStringLiteral("no-existe/x.db"))}}));
    }

    // The network edition's database: opciones with `types`, and the counted
    // tables with a few rows each (caja with `sales` rows).
    void createBratlon(const QStringList& types, int sales = 3)
    {
        QStringList sql {QStringLiteral("create table opciones (tipo_programa text)")};
        for (const QString& type : types)
            sql << QStringLiteral("insert into opciones values ('%1')").arg(type);
        const QStringList tables {QStringLiteral("Productos"), QStringLiteral("Servicios"),
                                  QStringLiteral("Clientes"),  QStringLiteral("FormaPago"),
                                  QStringLiteral("Seccion"),   QStringLiteral("Familias"),
                                  QStringLiteral("Empleados")};
        for (qsizetype i = 0; i < tables.size(); ++i) {
            sql << QStringLiteral("create table %1 (id integer)").arg(tables[i]);
            for (qsizetype row = 0; row <= i; ++row)
                sql << QStringLiteral("insert into %1 values (%2)").arg(tables[i]).arg(row);
        }
        sql << QStringLiteral("create table caja (id integer primary key)")
            << QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                              "insert into caja select i from n")
                   .arg(sales);
        create(QStringLiteral("Bratlon"), sql);
    }

private:
    QTemporaryDir m_dir;
    int m_files = 0;
};
