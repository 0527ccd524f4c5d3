#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SingleStatement.h"
#include "db/SqlNames.h"
#include "TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QtTest>

#include <chrono>
#include <functional>
#include <sqlite3.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The text of the DbError that `f` throws; fails the test when nothing is thrown.
template<typename F> QString errorOf(F f)
{
    try {
        f();
    } catch (const DbError& e) {
        return e.text();
    }
    return u"<no error>"_s;
}

// A scratch table with a little of everything the suite stores, in the Jet dialect.
void createProducts(Connection& c)
{
    c.execute(u"create table PRODUCTOS (Codigo long, STOCK long, Precio double, Nombre text(30), "
              "email text(50), Activo bit)"_s);
    c.execute(u"create index idx_nombre on PRODUCTOS (Nombre)"_s);
    c.execute(u"insert into PRODUCTOS values (1, 5, 1.5, 'Champú', 'a@b.es', -1)"_s);
    c.execute(u"insert into PRODUCTOS values (2, -7, 2.25, 'Tinte', null, 0)"_s);
    c.execute(u"insert into PRODUCTOS values (3, 2147483647, 0, 'Laca', 'c@d.es', 0)"_s);
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openAndClose_data() { TestBackends::addColumnAndRows(); }
    void openAndClose()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        const QStringList namesBefore = QSqlDatabase::connectionNames();
        {
            Connection a;
            Connection b;
            a.open(db->params());
            b.open(db->params());
            QVERIFY(a.isOpen());
            QVERIFY(b.isOpen());
            QCOMPARE(a.backend(), backend);
            QCOMPARE(QSqlDatabase::connectionNames().size(), namesBefore.size() + 2);
            const QString expected = backend == Backend::SQLite ? QDir(db->folder()).filePath(u"tienda"_s)
                                                                : db->params().database;
            QCOMPARE(a.defaultDatabase(), expected);

            a.close();
            QVERIFY(!a.isOpen());
            QVERIFY(b.isOpen());
            QVERIFY_THROWS_EXCEPTION(DbError, static_cast<void>(a.defaultDatabase()));
            QVERIFY_THROWS_EXCEPTION(DbError, a.execute(u"create table t (a integer)"_s));
            a.open(db->params());
            QVERIFY(a.isOpen());
        }
        QCOMPARE(QSqlDatabase::connectionNames(), namesBefore);
    }

    void sessionSettings_data() { TestBackends::addColumnAndRows(); }
    void sessionSettings()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection c;
        c.open(db->params());
        if (backend == Backend::SQLite) {
            QSqlQuery q(c.database());
            QVERIFY(q.exec(u"pragma journal_mode"_s) && q.next());
            QCOMPARE(q.value(0).toString(), u"wal"_s);
            QVERIFY(q.exec(u"pragma busy_timeout"_s) && q.next());
            QVERIFY(q.value(0).toInt() >= 1000);
            return;
        }
        // The suite writes dates day first.
        c.execute(u"create table citas (fecha date)"_s);
        c.execute(u"insert into citas values ('05/03/2024')"_s);
        QCOMPARE(c.query(u"select fecha from citas"_s).row(0).at(0).toDate(), QDate(2024, 3, 5));
    }

    void sqliteMissingFileIsAnError()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"Mis datos ?#%20 tienda"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + u"/PELUQUERIA.db"_s;
        ConnectionParams params;
        params.file = file;
        Connection c;
        const QString text = errorOf([&] { c.open(params); });
        QVERIFY2(text.contains(u"PELUQUERIA.db"_s), qPrintable(text));
        QVERIFY(!c.isOpen());
        QVERIFY(!QFile::exists(file));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

        // The same folder with the file present opens, and the name is not mangled.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        c.open(params);
        c.execute(u"create table t (a integer)"_s);
        QCOMPARE(c.defaultDatabase(), folder + u"/PELUQUERIA"_s);
        QCOMPARE(QDir(folder).entryList({u"*.db"_s}, QDir::Files), QStringList {u"PELUQUERIA.db"_s});
        QVERIFY(QFileInfo(file).size() > 0);
    }

    // A file still in the old journal mode (a new shop, a copy put back) that
    // another workstation is writing to: SQLite refuses the switch to
    // write-ahead logging at once rather than waiting; the open waits its turn.
    void sqliteOpensWhileAnotherWritesTheOldJournal()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"PELUQUERIA.db"_s);
        sqlite3* another = nullptr;
        QCOMPARE(sqlite3_open(file.toUtf8().constData(), &another), SQLITE_OK);
        QCOMPARE(sqlite3_exec(another,
                              "create table t (a integer); begin immediate; insert into t values (1)",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        std::thread writer([another] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(another, "commit", nullptr, nullptr, nullptr);
        });
        const auto joinWriter = qScopeGuard([&] {
            writer.join();
            sqlite3_close(another);
        });
        ConnectionParams params;
        params.file = file;
        Connection c;
        c.open(params);
        QSqlQuery mode(c.database());
        QVERIFY(mode.exec(u"PRAGMA journal_mode"_s) && mode.next());
        QCOMPARE(mode.value(0).toString(), u"wal"_s);
        QCOMPARE(c.countRows(u"select a from t"_s), 1);
    }

    void sqliteNotADatabase()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"texto.db"_s);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        ConnectionParams params;
        params.file = file;
        Connection c;
        QVERIFY_THROWS_EXCEPTION(DbError, c.open(params));
        QVERIFY(!c.isOpen());
    }

    void postgresConnectErrors_data()
    {
        QTest::addColumn<bool>("wrongPort");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong password") << false << u"password authentication failed"_s;
        QTest::newRow("refused port") << true << u"refused"_s;
    }
    void postgresConnectErrors()
    {
        if (!TestBackends::postgresConfigured())
            QSKIP("PostgreSQL test server not configured");
        QFETCH(bool, wrongPort);
        QFETCH(QString, expected);
        ConnectionParams params = TestBackends::postgresAdmin();
        const QString password = u"Secreto-%1-xyz"_s.arg(wrongPort);
        if (wrongPort)
            params.port = 1;
        else
            params.password = password;
        Connection c;
        const QString text = errorOf([&] { c.open(params); });
        QVERIFY2(text.contains(expected, Qt::CaseInsensitive), qPrintable(text));
        QVERIFY(!text.contains(password));
        QVERIFY(!c.isOpen());
    }

    // A failed statement reaches the user as a Spanish sentence saying what
    // happened, with the driver's own (English) text after it as the detail.
    void userTextOfFailures_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("driver"); // part of the driver's text
        for (Backend b : {Backend::SQLite, Backend::PostgreSQL}) {
            const QByteArray name = TestBackends::name(b).toUtf8();
            QTest::addRow("%s repeated key", name.constData())
                << b << u"insert into t (id, nombre) values (1, 'otra')"_s
                << u"ya existe un registro con la misma clave"_s
                << (b == Backend::SQLite ? u"UNIQUE"_s : u"duplicate key"_s);
            QTest::addRow("%s missing table", name.constData())
                << b << u"select * from no_existe"_s << u"falta una tabla en la base de datos"_s
                << (b == Backend::SQLite ? u"no such table"_s : u"does not exist"_s);
            QTest::addRow("%s empty required field", name.constData())
                << b << u"insert into t (id, nombre) values (null, 'x')"_s << u"falta un dato obligatorio"_s
                << (b == Backend::SQLite ? u"NOT NULL"_s : u"null value"_s);
        }
        QTest::addRow("PostgreSQL value too long")
            << Backend::PostgreSQL << u"insert into t (id, nombre) values (2, '12345678901')"_s
            << u"un texto es más largo de lo que admite su campo"_s << u"value too long"_s;
    }
    void userTextOfFailures()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(QString, sql);
        QFETCH(QString, cause);
        QFETCH(QString, driver);
        const auto db = TestDatabase::create(backend);
        Connection c;
        c.open(db->params());
        c.execute(u"create table t (id long not null primary key, nombre text(10))"_s);
        c.execute(u"insert into t (id, nombre) values (1, 'uno')"_s);
        try {
            c.execute(sql);
            QFAIL("the statement did not fail");
        } catch (const DbError& e) {
            QVERIFY2(e.text().contains(driver, Qt::CaseInsensitive), qPrintable(e.text()));
            QCOMPARE(e.cause(), cause);
            QVERIFY(e.machineCause().isEmpty());
            QCOMPARE(e.userText(),
                     u"Error en la base de datos: "_s + cause + u".\n\nDetalle técnico: "_s + e.text());
        }
    }

    // A database that cannot be written is a fault of the machine, said in
    // Spanish (query_only gives SQLite's read-only error to root too).
    void userTextOfReadOnlyDatabase()
    {
        const auto db = TestDatabase::create(Backend::SQLite);
        Connection c;
        c.open(db->params());
        c.execute(u"create table t (id long)"_s);
        c.execute(u"PRAGMA query_only = 1"_s);
        try {
            c.execute(u"insert into t values (1)"_s);
            QFAIL("the write did not fail");
        } catch (const DbError& e) {
            QVERIFY2(e.text().contains(u"readonly"_s), qPrintable(e.text()));
            QCOMPARE(e.machineCause(), u"el archivo de la base de datos es de solo lectura"_s);
            QCOMPARE(e.userText(),
                     u"Error en la base de datos: el archivo de la base de datos es de solo "
                     u"lectura.\n\nDetalle técnico: "_s
                         + e.text());
        }
    }

    // The server lists each workstation's connection by its application name;
    // a workstation's name cannot add options of its own to the connection.
    void postgresApplicationName_data()
    {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QString>("shown");
        QTest::addRow("plain") << u"CAJA1"_s << u"portalyx CAJA1"_s;
        QTest::addRow("quotes and options")
            << u"CAJA' dbname=otra \\x"_s << u"portalyx CAJA' dbname=otra \\x"_s;
        QTest::addRow("not ascii") << u"MOSTRADOR-ÑANDÚ"_s << u"portalyx MOSTRADOR-?AND?"_s;
    }
    void postgresApplicationName()
    {
        PORTALYX_REQUIRE_POSTGRES();
        QFETCH(QString, terminal);
        QFETCH(QString, shown);
        QCOMPARE(applicationNameFor(terminal), shown);
        const auto db = TestDatabase::create(Backend::PostgreSQL);
        ConnectionParams params = db->params();
        params.applicationName = applicationNameFor(terminal);
        Connection c;
        c.open(params);
        const QueryResult row = c.query(
            u"select application_name, current_database() as base from pg_stat_activity where pid = pg_backend_pid()"_s);
        QCOMPARE(row.value(0, u"application_name"_s).toString(), shown);
        QCOMPARE(row.value(0, u"base"_s).toString(), params.database);
    }

    // PostgreSQL's codes of machine faults are told apart from SQLite's
    // numbers although many are all digits (25006 here, 53100 a full disk).
    void postgresReadOnlyIsAMachineFault()
    {
        PORTALYX_REQUIRE_POSTGRES();
        const auto db = TestDatabase::create(Backend::PostgreSQL);
        Connection c;
        c.open(db->params());
        c.execute(u"create table t (id long)"_s);
        c.execute(u"set session characteristics as transaction read only"_s);
        try {
            c.execute(u"insert into t values (1)"_s);
            QFAIL("the write did not fail");
        } catch (const DbError& e) {
            QVERIFY2(e.text().contains(u"25006"_s), qPrintable(e.text()));
            QCOMPARE(e.machineCause(), u"la base de datos es de solo lectura"_s);
        }
    }

    void boundValuesRoundTrip_data() { TestBackends::addColumnAndRows(); }
    void boundValuesRoundTrip()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection c;
        c.open(db->params());
        c.execute(u"create table notas (id long, texto memo)"_s);
        const QStringList values = {
            u"O'Brien"_s,
            u"'; drop table notas; --"_s,
            u"Codigo=7|Nombre=Ana|"_s,
            u"100% _ ? ?? $1 :a"_s,
            u"\"comillas\" y \\barra\\"_s,
            u"Peluquería Ñandú — 5 €"_s,
            QString(20000, u'x') + u"fin"_s,
            QString(),
        };
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(c.execute(u"insert into notas (id, texto) values (?, ?)"_s, {i, values[i]}), 1);
        for (int i = 0; i < values.size(); ++i) {
            const QueryResult r = c.query(u"select texto from notas where id = ?"_s, {i});
            QCOMPARE(r.rowCount(), 1);
            QCOMPARE(r.value(0, u"TEXTO"_s).toString(), values[i]);
            QCOMPARE(r.value(0, u"texto"_s).isNull(), values[i].isNull());
        }
        // A value is matched as a whole, never read as SQL.
        QCOMPARE(c.countRows(u"select * from notas where texto = ?"_s, {values[1]}), 1);
        QCOMPARE(c.countRows(u"select * from notas where texto like ?"_s, {u"%|%"_s}), 1);
        QCOMPARE(c.query(u"select id, texto from notas order by id"_s).rowCount(), values.size());
    }

    void rowsAffected_data() { TestBackends::addColumnAndRows(); }
    void rowsAffected()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection c;
        c.open(db->params());
        QCOMPARE(c.execute(u"create table t (a integer, b varchar(30))"_s), 0);
        QCOMPARE(c.execute(u"insert into t values (1, 'x'), (2, 'y'), (3, 'z')"_s), 3);
        // A schema change right after an insert reports no rows.
        QCOMPARE(c.execute(u"create table u (a integer)"_s), 0);
        QCOMPARE(c.execute(u"update t set b = ? where a >= ?"_s, {u"w"_s, 2}), 2);
        QCOMPARE(c.execute(u"update t set b = 'v' where a = 99"_s), 0);
        QCOMPARE(c.execute(u"delete * from t where a = 1"_s), 1);
        QCOMPARE(c.execute(u"alter table t add column c integer"_s), 0);
        QVERIFY_THROWS_EXCEPTION(DbError, c.execute(u"insert into missing values (1)"_s));
    }

    void statistics_data() { TestBackends::addColumnAndRows(); }
    void statistics()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection c;
        c.open(db->params());
        c.execute(u"create table t (a integer, b varchar(30))"_s);
        QVERIFY(c.statistics().statements > 0);
        c.resetStatistics();
        QCOMPARE(c.statistics().statements, 0u);
        QCOMPARE(c.statistics().writes, 0u);
        QCOMPARE(c.statistics().rowsWritten, 0);

        QVERIFY(c.opens(u"select a from t"_s));
        QVERIFY(!c.opens(u"select missing from t"_s));
        QCOMPARE(c.countRows(u"select * from t"_s), 0);
        QVERIFY(c.tableExists(u"T"_s));
        QVERIFY(c.columnInfo(u"t"_s, u"a"_s).has_value());
        QVERIFY(c.query(u"select * from t"_s).isEmpty());
        QCOMPARE(c.statistics().statements, 6u);
        QCOMPARE(c.statistics().writes, 0u);

        c.execute(u"insert into t values (1, 'x'), (2, 'y'), (3, 'z')"_s);
        QCOMPARE(c.statistics().statements, 7u);
        QCOMPARE(c.statistics().writes, 1u);
        QCOMPARE(c.statistics().rowsWritten, 3);

        // A refused statement was sent but wrote nothing.
        QVERIFY_THROWS_EXCEPTION(DbError, c.execute(u"insert into t (missing) values (1)"_s));
        c.execute(u"update t set b = 'q'"_s);
        {
            // Transaction control and savepoints are not statements of the caller.
            Transaction tr(c);
            QVERIFY(!c.opens(u"select missing from t"_s));
            c.execute(u"delete * from t where a = 3"_s);
            tr.commit();
        }
        QCOMPARE(c.statistics().statements, 11u);
        QCOMPARE(c.statistics().writes, 3u);
        QCOMPARE(c.statistics().rowsWritten, 7);
    }

    void probes_data() { TestBackends::addColumnAndRows(); }
    void probes()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection c;
        c.open(db->params());
        createProducts(c);
        c.execute(u"create table Vacia (Nombre text(50), Estado text(50))"_s);

        QVERIFY(c.opens(u"Select STOCK from PRODUCTOS"_s));
        QVERIFY(c.opens(u"select stock, nombre from productos;"_s));
        QVERIFY(c.opens(u"Select * from PRODUCTOS"_s));
        QVERIFY(c.opens(u"Select Nombre,Estado from Semaforos"_s) == false);
        QVERIFY(c.opens(u"Select Nombre,Estado from Vacia"_s));
        QVERIFY(c.opens(u"Select * from Vacia"_s));
        QVERIFY(!c.opens(u"Select missingcolumn from PRODUCTOS"_s));
        QVERIFY(!c.opens(u"Select Nombre,Missing from Vacia"_s));
        QVERIFY(!c.opens(u"Select * from Missing"_s));
        QVERIFY(!c.opens(u"this is not sql"_s));
        QVERIFY(c.opens(u"Select * from PRODUCTOS where Nombre = 'Tinte' -- comentario"_s));

        QCOMPARE(c.countRows(u"Select * from PRODUCTOS"_s), 3);
        QCOMPARE(c.countRows(u"Select * from Vacia"_s), 0);
        QCOMPARE(c.countRows(u"Select * from PRODUCTOS where Codigo = 2"_s), 1);
        QCOMPARE(c.countRows(u"Select * from PRODUCTOS where Nombre = ?"_s, {u"Laca"_s}), 1);
        QCOMPARE(c.countRows(u"Select * from PRODUCTOS where Nombre = ?"_s, {u"laca'"_s}), 0);
        QVERIFY_THROWS_EXCEPTION(DbError, static_cast<void>(c.countRows(u"Select * from Missing"_s)));

        QVERIFY(c.tableExists(u"productos"_s));
        QVERIFY(c.tableExists(u"PRODUCTOS"_s));
        QVERIFY(c.tableExists(u"vacia"_s));
        QVERIFY(!c.tableExists(u"Semaforos"_s));
        QVERIFY(!c.tableExists(u"productos' or '1'='1"_s));
    }

    void columnInfo_data() { TestBackends::addColumnAndRows(); }
    void columnInfo()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection c;
        c.open(db->params());
        createProducts(c);
        struct Case
        {
            QString table;
            QString column;
            bool exists;
            bool isLong;
            int textSize;
        };
        const QList<Case> cases = {
            {u"PRODUCTOS"_s, u"stock"_s, true, true, -1},
            {u"Productos"_s, u"STOCK"_s, true, true, -1},
            {u"productos"_s, u"Precio"_s, true, false, -1},
            {u"PRODUCTOS"_s, u"Nombre"_s, true, false, 30},
            {u"PRODUCTOS"_s, u"EMAIL"_s, true, false, 50},
            {u"PRODUCTOS"_s, u"activo"_s, true, false, -1},
            {u"PRODUCTOS"_s, u"nada"_s, false, false, -1},
            {u"Nada"_s, u"stock"_s, false, false, -1},
            {u"PRODUCTOS' --"_s, u"stock"_s, false, false, -1},
        };
        for (const Case& k : cases) {
            const QByteArray where = (k.table + u'.' + k.column).toUtf8();
            const std::optional<ColumnInfo> info = c.columnInfo(k.table, k.column);
            QVERIFY2(info.has_value() == k.exists, where.constData());
            if (!k.exists)
                continue;
            QVERIFY2(!info->declaredType.isEmpty(), where.constData());
            QVERIFY2(info->isLongInteger == k.isLong, where.constData());
            QVERIFY2(info->textSize == k.textSize, where.constData());
        }
    }

    void booleans_data() { TestBackends::addColumnAndRows(); }
    void booleans()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection c;
        c.open(db->params());
        c.execute(u"create table opciones (id long, PedirPassword bit, Otra bit null)"_s);
        c.execute(u"insert into opciones values (1, -1, 0)"_s);
        c.execute(u"insert into opciones values (2, ?, ?)"_s, {true, false});
        c.execute(u"insert into opciones values (3, ?, ?)"_s, {-1, 0});
        const QueryResult r = c.query(u"select PedirPassword, Otra from opciones order by id"_s);
        QCOMPARE(r.rowCount(), 3);
        for (qsizetype i = 0; i < r.rowCount(); ++i) {
            QCOMPARE(r.value(i, u"PedirPassword"_s).toBool(), true);
            QCOMPARE(r.value(i, u"PedirPassword"_s).toInt(), -1);
            QCOMPARE(r.value(i, u"Otra"_s).toBool(), false);
            QCOMPARE(r.value(i, u"Otra"_s).toInt(), 0);
        }
        QCOMPARE(c.countRows(u"select * from opciones where PedirPassword = ?"_s, {true}), 3);
    }

    void queryResult_data() { TestBackends::addColumnAndRows(); }
    void queryResult()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection c;
        c.open(db->params());
        createProducts(c);
        const QueryResult r = c.query(u"select Codigo, Nombre, Precio from PRODUCTOS order by Codigo"_s);
        QCOMPARE(r.fields().size(), 3);
        QCOMPARE(r.fields().at(1).name.toLower(), u"nombre"_s);
        QCOMPARE(r.fieldIndex(u"PRECIO"_s), 2);
        QCOMPARE(r.fieldIndex(u"nada"_s), -1);
        QCOMPARE(r.rowCount(), 3);
        QCOMPARE(r.value(0, u"nombre"_s).toString(), u"Champú"_s);
        QCOMPARE(r.value(1, u"precio"_s).toDouble(), 2.25);
        QCOMPARE(r.value(2, u"codigo"_s).toInt(), 3);
        QVERIFY_THROWS_EXCEPTION(DbError, r.value(0, u"nada"_s));
        QVERIFY_THROWS_EXCEPTION(DbError, r.value(3, u"nombre"_s));
        QVERIFY_THROWS_EXCEPTION(DbError, static_cast<void>(c.query(u"select nada from PRODUCTOS"_s)));
    }

    // A failing statement inside a transaction must not spoil it (PostgreSQL
    // aborts the whole transaction unless the statement had its own savepoint).
    void transactions_data() { TestBackends::addColumnAndRows(); }
    void transactions()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection c;
        c.open(db->params());
        c.execute(u"create table t (a integer, b varchar(30))"_s);
        QVERIFY(!c.inTransaction());
        {
            Transaction tr(c);
            QVERIFY(c.inTransaction());
            c.execute(u"insert into t values (1, 'x')"_s);
            QVERIFY(!c.opens(u"select missing from t"_s));
            QVERIFY_THROWS_EXCEPTION(DbError, c.execute(u"insert into missing values (1)"_s));
            QVERIFY_THROWS_EXCEPTION(DbError, static_cast<void>(c.query(u"select missing from t"_s)));
            QVERIFY(c.opens(u"select a from t"_s));
            c.execute(u"insert into t values (2, 'y')"_s);
            {
                Transaction inner(c);
                c.execute(u"insert into t values (3, 'z')"_s);
            } // rolled back: only the inner rows go
            {
                Transaction inner(c);
                c.execute(u"insert into t values (4, 'w')"_s);
                inner.commit();
            }
            QCOMPARE(c.countRows(u"select * from t"_s), 3);
            tr.commit();
        }
        QVERIFY(!c.inTransaction());
        QCOMPARE(c.countRows(u"select * from t where a in (1, 2, 4)"_s), 3);
        QCOMPARE(c.countRows(u"select * from t"_s), 3);

        {
            Transaction tr(c);
            c.execute(u"delete * from t"_s);
            QCOMPARE(c.countRows(u"select * from t"_s), 0);
        }
        QCOMPARE(c.countRows(u"select * from t"_s), 3);

        // Outside a transaction every statement stands alone.
        QVERIFY_THROWS_EXCEPTION(DbError, c.execute(u"insert into missing values (1)"_s));
        c.execute(u"insert into t values (5, 'v')"_s);
        Connection other;
        other.open(db->params());
        QCOMPARE(other.countRows(u"select * from t"_s), 4);
    }

    // "alter table T alter column C type" keeps the rows, the other columns and
    // the indexes; SQLite rebuilds the table, PostgreSQL changes it in place.
    void alterColumnType_data() { TestBackends::addColumnAndRows(); }
    void alterColumnType()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection c;
        c.open(db->params());
        createProducts(c);
        c.execute(u"create table clientes (codigo long, email text(30))"_s);
        c.execute(u"insert into clientes values (1, ?)"_s, {u"ana@peluqueria.es"_s});
        c.resetStatistics();

        QCOMPARE(c.execute(u"Alter table PRODUCTOS Alter Column STOCK double"_s), 0);
        QCOMPARE(c.execute(u"Alter table clientes Alter Column email text(100)"_s), 0);
        QCOMPARE(c.statistics().statements, 2u);
        QCOMPARE(c.statistics().writes, 2u);
        QCOMPARE(c.statistics().rowsWritten, 0);

        QVERIFY(!c.columnInfo(u"PRODUCTOS"_s, u"STOCK"_s)->isLongInteger);
        QVERIFY(c.columnInfo(u"PRODUCTOS"_s, u"Codigo"_s)->isLongInteger);
        QCOMPARE(c.columnInfo(u"PRODUCTOS"_s, u"Nombre"_s)->textSize, 30);
        QCOMPARE(c.columnInfo(u"clientes"_s, u"email"_s)->textSize, 100);

        const QueryResult r = c.query(u"select * from PRODUCTOS order by Codigo"_s);
        QCOMPARE(r.rowCount(), 3);
        QCOMPARE(r.fields().size(), 6);
        const QList<double> stock = {5, -7, 2147483647};
        for (qsizetype i = 0; i < r.rowCount(); ++i) {
            QCOMPARE(r.value(i, u"stock"_s).typeId(), QMetaType::Double);
            QCOMPARE(r.value(i, u"stock"_s).toDouble(), stock[i]);
            QCOMPARE(r.value(i, u"codigo"_s).toInt(), i + 1);
        }
        QCOMPARE(r.value(0, u"nombre"_s).toString(), u"Champú"_s);
        QCOMPARE(r.value(0, u"activo"_s).toInt(), -1);
        QVERIFY(r.value(1, u"email"_s).isNull());
        c.execute(u"update PRODUCTOS set STOCK = 2.5 where Codigo = 1"_s);
        QCOMPARE(c.query(u"select STOCK from PRODUCTOS where Codigo = 1"_s).row(0).at(0).toDouble(), 2.5);
        QCOMPARE(c.query(u"select email from clientes"_s).row(0).at(0).toString(), u"ana@peluqueria.es"_s);

        const QString indexes = backend == Backend::SQLite
            ? u"select * from sqlite_master where type = 'index' and name = 'idx_nombre'"_s
            : u"select * from pg_indexes where indexname = 'idx_nombre'"_s;
        QCOMPARE(c.countRows(indexes), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, c.execute(u"Alter table Nada Alter Column STOCK double"_s));
        QVERIFY_THROWS_EXCEPTION(DbError, c.execute(u"Alter table PRODUCTOS Alter Column Nada double"_s));
        QCOMPARE(c.countRows(u"select * from PRODUCTOS"_s), 3);
    }

    // How the guard splits a text into statements, as each engine reads it
    // and the strict way where in doubt.
    void singleStatementGuard_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("oneOnSqlite");
        QTest::addColumn<bool>("oneOnPostgres");
        auto both
            = [](const char* row, const QString& sql, bool one) { QTest::newRow(row) << sql << one << one; };
        both("plain", u"select 1"_s, true);
        both("trailing semicolon and comment", u"select 1 ; -- fin\n /* x */ "_s, true);
        both("semicolon in string, name, comment", u"select ';', \"a;b\" /* ; */ -- ;\n from t"_s, true);
        both("doubled quotes", u"select 'a'';drop', \"b\"\";c\" from t"_s, true);
        both("two statements", u"select 1; select 2"_s, false);
        both("two semicolons", u"select 1;;"_s, false);
        both("after a comment line", u"select 1 -- x\n; drop table t"_s, false);
        both("carriage return ends a comment", u"select 1 -- x\r; drop table t"_s, false);
        both("comment ends at first close", u"/* /* */ ; drop table t /* */"_s, false);
        both("string closed early", u"select 'a\\'; drop table t; --'"_s, false);
        both("dollar quoting", u"select $$[$$; drop table t; select $$]$$"_s, false);
        both("tagged dollar quoting", u"select $x$'$x$"_s, false);
        both("parameter number", u"select $1"_s, true);
        both("dollars in a name", u"select a$b$c from t"_s, true);
        both("dollar quote after a number", u"select 1$$'$$; drop table t; select $$'$$"_s, false);
        both("unterminated name takes the rest", u"create index i on t (\"a] desc); x"_s, true);
        // Brackets and backquotes quote only on SQLite; on PostgreSQL "[" is
        // an operator and a ";" between brackets ends the statement.
        QTest::newRow("semicolon in brackets") << u"select [c;d] from t"_s << true << false;
        QTest::newRow("semicolon in backquotes") << u"select `c;d` from t"_s << true << false;
        QTest::newRow("doubled bracket ends the name")
            << u"create index i on t ([a]] desc); drop table t"_s << false << false;
        // E'...' escapes with a backslash on PostgreSQL only.
        QTest::newRow("escape string hides a quote") << u"select E'a\\'';drop table t;--'"_s << true << false;
        QTest::newRow("escape string keeps one statement") << u"select e'\\'; x'"_s << false << true;
        QTest::newRow("name ending in e is no escape string") << u"select name'a\\'';x'"_s << true << true;
    }
    void singleStatementGuard()
    {
        QFETCH(QString, sql);
        QFETCH(bool, oneOnSqlite);
        QFETCH(bool, oneOnPostgres);
        QCOMPARE(SingleStatement::holdsOne(sql, Backend::SQLite), oneOnSqlite);
        QCOMPARE(SingleStatement::holdsOne(sql, Backend::PostgreSQL), oneOnPostgres);
    }

    // No way of sending SQL lets a second statement through, and a statement
    // that carries one runs no part of it.
    void oneStatementPerCall_data() { TestBackends::addColumnAndRows(); }
    void oneStatementPerCall()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection c;
        c.open(db->params());
        c.execute(u"create table Caja (n long)"_s);
        const QList<std::function<void()>> sends = {
            [&] { c.execute(u"insert into Caja values (1); drop table Caja"_s); },
            [&] { c.execute(u"insert into Caja values (?); drop table Caja"_s, {1}); },
            [&] { static_cast<void>(c.query(u"select * from Caja; drop table Caja"_s)); },
            [&] { static_cast<void>(c.countRows(u"select * from Caja; drop table Caja --"_s)); },
            [&] { c.execute(u"create table [x] ([y] long); drop table Caja"_s); },
        };
        for (const auto& send : sends) {
            QVERIFY_THROWS_EXCEPTION(DbError, send());
            QVERIFY(c.tableExists(u"Caja"_s));
            QVERIFY(!c.tableExists(u"x"_s));
        }
        QVERIFY(!c.opens(u"select * from Caja; drop table Caja"_s));
        {
            Transaction t(c);
            QVERIFY_THROWS_EXCEPTION(DbError, c.execute(u"delete from Caja; drop table Caja"_s));
            t.commit();
        }
        QVERIFY(c.tableExists(u"Caja"_s));
        QCOMPARE(c.countRows(u"select * from Caja"_s), 0);
    }

    // Names from outside, put into statements through the one quoting
    // function, are taken whole as names on both engines.
    void hostileNames_data() { TestBackends::addColumnAndRows(); }
    void hostileNames()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto db = TestDatabase::create(backend);
        Connection c;
        c.open(db->params());
        c.execute(u"create table Caja (n long)"_s);
        const QStringList names = {
            u"Fax] text(24)); create table [x] ([y] int); commit; --"_s,
            u"a\"b\"\"c"_s,
            u"uno;dos"_s,
            u"-- comentario"_s,
            u"línea\nnueva"_s,
            u"]]"_s,
            u"/*"_s,
        };
        for (const QString& name : names) {
            const QString table = SqlNames::bracketed(u"T "_s + name);
            const QString column = SqlNames::bracketed(name);
            c.execute(u"create table "_s + table + u" ("_s + column + u" text(60), [n] long)"_s);
            c.execute(u"insert into "_s + table + u" ("_s + column + u", [n]) values (?, 1)"_s, {name});
            c.execute(u"create index "_s + SqlNames::bracketed(u"i "_s + name) + u" on "_s + table + u" ("_s
                      + column + u')');
            QCOMPARE(c.query(u"select "_s + column + u" from "_s + table + u" where "_s + column + u" = ?"_s,
                             {name})
                         .row(0)
                         .value(0)
                         .toString(),
                     name);
            QVERIFY2(c.columnInfo(u"T "_s + name, name).has_value(), qPrintable(name));
        }
        QVERIFY(c.tableExists(u"Caja"_s));
        QVERIFY(!c.tableExists(u"x"_s));
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
