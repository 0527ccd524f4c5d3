// The technician's command line of the real executable, against a demo shop.

#include "common/InstallationSettings.h"
#include "db/Connection.h"
#include "OdbcClient.h"
#include "ProgramRun.h"
#include "startup/ConnectServerCommand.h"
#include "startup/DataSource.h"
#include "TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Both of the workstation's data source files, to compare before and after.
QByteArray dataSourceFiles(const QString& folder)
{
    QByteArray bytes;
    for (const QString& name : {u"/odbc/odbc.ini"_s, u"/odbc/user-odbc.ini"_s}) {
        QFile file(folder + name);
        bytes += name.toUtf8() + '\n' + (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return bytes;
}

// Runs administration statements on the test server's database `database`.
bool runAsAdmin(const QString& database, const QStringList& statements)
{
    ConnectionParams admin = TestBackends::postgresAdmin();
    admin.database = database;
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, u"admin-commandline"_s);
        db.setHostName(admin.host);
        db.setPort(admin.port);
        db.setUserName(admin.user);
        db.setPassword(admin.password);
        db.setDatabaseName(admin.database);
        ok = db.open();
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            if (ok && !query.exec(statement)) {
                qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
                ok = false;
            }
        }
    }
    QSqlDatabase::removeDatabase(u"admin-commandline"_s);
    return ok;
}

QString quoted(QString text)
{
    return u'\'' + text.replace(u'\'', u"''"_s) + u'\'';
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A demo shop in `folder` with the program copied into it (its program
    // folder), and the environment that points at the shop's ODBC files.
    QProcessEnvironment demoShop(const QString& folder, const QStringList& extra,
                                 const QProcessEnvironment& shopEnvironment = {})
    {
        QProcess maker;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(shopEnvironment);
        maker.setProcessEnvironment(env);
        maker.start(QStringLiteral(PORTALYX_DEMOSHOP), QStringList {folder} + extra);
        if (!maker.waitForFinished(60000) || maker.exitCode() != 0)
            qWarning("%s", maker.readAllStandardError().constData());
        QFile::remove(folder + u"/portalyx"_s);
        QFile::copy(QStringLiteral(PORTALYX_PROGRAM), folder + u"/portalyx"_s);
        // The Access import runs in its helper, found beside the program.
        const QString helper = u"/portalyx-importar-access"_s;
        QFile::remove(folder + helper);
        QFile::copy(QFileInfo(QStringLiteral(PORTALYX_PROGRAM)).absolutePath() + helper, folder + helper);
        env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ODBCSYSINI"_s, folder + u"/odbc"_s);
        env.insert(u"ODBCINI"_s, folder + u"/odbc/user-odbc.ini"_s);
        env.insert(u"PORTALYX_REGIONAL_SETTINGS"_s, folder + u"/regional.ini"_s);
        env.insert(u"XDG_STATE_HOME"_s, folder + u"/estado"_s);
        env.remove(u"DISPLAY"_s);
        env.remove(u"QT_QPA_PLATFORM"_s);
        return env;
    }

    // --check, then --upgrade, then --check again: the upgrade applies what
    // the first check listed, and nothing is left.
    // The caller has made step 5 pending.
    void checkAndUpdate(const QString& folder, const QProcessEnvironment& env, const QString& secret)
    {
        const QString program = folder + u"/portalyx"_s;
        const ProgramOutput firstCheck = runProgram(program, {u"--check"_s}, env);
        QVERIFY2(firstCheck.state == 0, qPrintable(firstCheck.text + firstCheck.errors));
        QVERIFY2(firstCheck.text.contains(u"Base de datos: se abre"_s), qPrintable(firstCheck.text));
        QVERIFY(firstCheck.text.contains(u"Origen de datos «Quorvex»:"_s));
        // A password attribute is never listed in the clear (the test server's
        // password may also be part of ordinary words: look at attribute lines).
        QVERIFY(!firstCheck.text.contains(u" = "_s + secret + u'\n'));
        // The caller dropped the table that step 5 creates.
        static const QRegularExpression pending(
            u"Pasos de actualización pendientes: ([0-9, ]+, )?5(,|\\n)"_s);
        QVERIFY2(pending.match(firstCheck.text).hasMatch(), qPrintable(firstCheck.text));

        const ProgramOutput upgrade = runProgram(program, {u"--upgrade"_s}, env);
        QVERIFY2(upgrade.state == 0, qPrintable(upgrade.text + upgrade.errors));
        QVERIFY(upgrade.text.contains(u"Conexión con la base de datos: abierta"_s));
        QVERIFY(upgrade.text.contains(u"Actualización de la estructura terminada"_s));
        QVERIFY(upgrade.text.contains(u"Paso 5 de la actualización: aplicado\n"_s));

        const ProgramOutput after = runProgram(program, {u"--check"_s}, env);
        QCOMPARE(after.state, 0);
        QVERIFY2(after.text.contains(u"Pasos de actualización pendientes: ninguno"_s),
                 qPrintable(after.text));
    }

private Q_SLOTS:
    void version()
    {
        const QString folder = m_dir.filePath(u"version"_s);
        QDir().mkpath(folder);
        const QProcessEnvironment env = demoShop(folder, {});
        const ProgramOutput output = runProgram(folder + u"/portalyx"_s, {u"--version"_s}, env);
        QCOMPARE(output.state, 0);
        QVERIFY(output.text.startsWith(u"Portalyx 26."_s));
        QVERIFY(output.text.contains(u"Nombre de producto: _PELUQUERIA\n"_s));
        QVERIFY(output.text.contains(u"Tipo de programa: PELUQUERIA\n"_s));

        const ProgramOutput unknown = runProgram(folder + u"/portalyx"_s, {u"--nada"_s}, env);
        QCOMPARE(unknown.state, 2);
        QVERIFY(unknown.errors.contains(u"Opción desconocida: --nada"_s));
    }

    void sqlite()
    {
        const QString folder = m_dir.filePath(u"sqlite"_s);
        const QProcessEnvironment env = demoShop(folder, {u"--tipo"_s, u"PELUQUERIA"_s});
        {
            ConnectionParams file;
            file.file = folder + u"/PELUQUERIA.db"_s;
            Connection db;
            db.open(file);
            if (db.tableExists(u"detsegfotografico"_s))
                db.execute(u"drop table detsegfotografico"_s);
        }
        const QString secret = TextoDesdeCodigos(InstallationSettings().secretDataSourcePasswordCode());
        checkAndUpdate(folder, env, secret);

        // The data source names a file that is gone (a share out of reach):
        // --check says so, --upgrade fails and leaves the entry as it is,
        // although the program folder's database is there.
        QFile odbc(folder + u"/odbc/odbc.ini"_s);
        QVERIFY(odbc.open(QIODevice::ReadOnly));
        const QString original = QString::fromUtf8(odbc.readAll());
        odbc.close();
        QString content = original;
        content.replace(folder + u"/PELUQUERIA.db"_s, folder + u"/otra.db"_s);
        QVERIFY(odbc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        odbc.write(content.toUtf8());
        odbc.close();

        const ProgramOutput broken = runProgram(folder + u"/portalyx"_s, {u"--check"_s}, env);
        QCOMPARE(broken.state, 1);
        QVERIFY(broken.text.contains(u"Base de datos: no se abre"_s));
        const ProgramOutput failed = runProgram(folder + u"/portalyx"_s, {u"--upgrade"_s}, env);
        QCOMPARE(failed.state, 1);
        QVERIFY2(failed.errors.contains(u"No se puede abrir la base de datos"_s), qPrintable(failed.errors));
        QVERIFY(odbc.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(odbc.readAll()), content);
        odbc.close();

        // An entry that names no database at all is set up anew for the
        // program folder's database.
        static const QRegularExpression fileLine(u"^\\s*(DBQ|Database)\\s*=.*$"_s,
                                                 QRegularExpression::CaseInsensitiveOption
                                                     | QRegularExpression::MultilineOption);
        content.replace(fileLine, QString());
        QVERIFY(!content.contains(u"otra.db"_s));
        QVERIFY(odbc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        odbc.write(content.toUtf8());
        odbc.close();
        const auto todaysCopy = [&folder]() -> QString {
            return folder + u"/PELUQUERIA%1.db"_s.arg(QDate::currentDate().day());
        };
        QFile::remove(todaysCopy());
        const ProgramOutput repaired = runProgram(folder + u"/portalyx"_s, {u"--upgrade"_s}, env);
        QVERIFY2(repaired.state == 0, qPrintable(repaired.text + repaired.errors));
        QVERIFY(repaired.text.contains(u"abierta tras reparar el origen de datos «Quorvex»"_s));
        // The database reached after the repair is copied like any other.
        QVERIFY2(repaired.text.contains(u"Copia diaria de la base de datos: hecha"_s),
                 qPrintable(repaired.text));
        QVERIFY2(QFile::exists(todaysCopy()), qPrintable(todaysCopy()));
        // The repaired data source holds the password, shown hidden.
        const ProgramOutput checked2 = runProgram(folder + u"/portalyx"_s, {u"--check"_s}, env);
        QCOMPARE(checked2.state, 0);
        QVERIFY2(checked2.text.contains(u"  pwd = ********\n"_s), qPrintable(checked2.text));
        QVERIFY(!checked2.text.contains(secret));
    }

    // The data source names the data folder's own database, which is gone:
    // the start makes a new shop there. A file that is there but is no
    // database is never replaced: the start fails and leaves it as it was.
    void sqliteWithoutDatabase()
    {
        const QString folder = m_dir.filePath(u"sin-base"_s);
        const QProcessEnvironment env = demoShop(folder, {u"--tipo"_s, u"PELUQUERIA"_s});
        const QString base = folder + u"/PELUQUERIA.db"_s;
        QVERIFY(QFile::remove(base));
        const ProgramOutput newOne = runProgram(folder + u"/portalyx"_s, {u"--upgrade"_s}, env);
        QVERIFY2(newOne.state == 0, qPrintable(newOne.text + newOne.errors));
        QVERIFY(newOne.text.contains(u"Actualización de la estructura terminada"_s));
        const ProgramOutput checked2 = runProgram(folder + u"/portalyx"_s, {u"--check"_s}, env);
        QVERIFY(checked2.text.contains(u"Pasos de actualización pendientes: ninguno"_s));

        for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(base + suffix);
        const QByteArray damaged = QByteArray("SQLite format 3") + QByteArray(4000, '\x5a');
        QFile file(base);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();
        const ProgramOutput broken = runProgram(folder + u"/portalyx"_s, {u"--upgrade"_s}, env);
        QCOMPARE(broken.state, 1);
        QVERIFY2(broken.errors.contains(u"No se puede abrir la base de datos"_s), qPrintable(broken.errors));
        // The driver's English text only after a Spanish sentence.
        QVERIFY2(broken.errors.contains(u"Error en la base de datos"_s)
                     && broken.errors.contains(u"\nDetalle técnico: "_s),
                 qPrintable(broken.errors));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
    }

    // A new shop in a data folder of its own (as the package has it): the
    // database, its photos folder and its data source are made there, the
    // program folder gets nothing, and an existing database is never touched.
    void newShop()
    {
        const QString folder = m_dir.filePath(u"nueva"_s);
        QVERIFY(QDir().mkpath(folder));
        QProcessEnvironment env = demoShop(folder, {u"--tipo"_s, u"PELUQUERIA"_s});
        const QString data = m_dir.filePath(u"nueva-datos"_s);
        const QString installation = m_dir.filePath(u"nueva-instalacion.ini"_s);
        QFile ini(installation);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Carpetas]\nDatos=" + data.toUtf8() + "\n");
        ini.close();
        env.insert(u"PORTALYX_INSTALACION"_s, installation);
        const QString program = folder + u"/portalyx"_s;

        const ProgramOutput otherType
            = runProgram(program, {u"--nueva-tienda"_s, u"--tipo"_s, u"KMO"_s}, env);
        QCOMPARE(otherType.state, 1);
        QVERIFY(!QFile::exists(data + u"/KMO.db"_s));

        // A type the suite does not know is an error that names it, never
        // another type's start.
        const ProgramOutput unknownType
            = runProgram(program, {u"--nueva-tienda"_s, u"--tipo"_s, u"PELUKMO"_s}, env);
        QCOMPARE(unknownType.state, 2);
        QVERIFY2(unknownType.errors.contains(u"El tipo de programa «PELUKMO» no existe."_s),
                 qPrintable(unknownType.errors));
        QVERIFY(!QFile::exists(data + u"/PELUKMO.db"_s));

        const ProgramOutput created
            = runProgram(program, {u"--nueva-tienda"_s, u"--tipo"_s, u"PELUQUERIA"_s}, env);
        QVERIFY2(created.state == 0, qPrintable(created.text + created.errors));
        QVERIFY(created.text.contains(u"Base de datos de la tienda creada: "_s + data + u"/PELUQUERIA.db"_s));
        QVERIFY(QFileInfo(data + u"/fotos"_s).isDir());
        const QStringList inData = QDir(data).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(!inData.join(u' ').contains(u".nueva-"_s), qPrintable(inData.join(u' ')));

        const ProgramOutput checked2 = runProgram(program, {u"--check"_s}, env);
        QCOMPARE(checked2.state, 0);
        QVERIFY2(checked2.text.contains(u"  dbq = "_s + data + u"/PELUQUERIA.db\n"_s),
                 qPrintable(checked2.text));
        QVERIFY(checked2.text.contains(u"  database = "_s + data + u"/PELUQUERIA.db\n"_s));
        QVERIFY(checked2.text.contains(u"Pasos de actualización pendientes: ninguno"_s));

        // Any ODBC client reaches the new shop through "Quorvex" with the
        // system's SQLite driver, and the reports database through "Tovrik".
        {
            ConnectionParams params;
            params.file = data + u"/PELUQUERIA.db"_s;
            Connection shop;
            shop.open(params);
            shop.execute(u"update opciones set nombre = 'Tienda por ODBC'"_s);
        }
        const OdbcClientResult shopRow
            = queryThroughOdbc(u"Quorvex"_s, u"select nombre from opciones"_s, env);
        QVERIFY2(shopRow.connected, qPrintable(shopRow.errors));
        QCOMPARE(shopRow.rows, u"Tienda por ODBC"_s);
        const OdbcClientResult reports
            = queryThroughOdbc(u"Tovrik"_s, u"select count(*) from listadostemporal"_s, env);
        QVERIFY2(reports.connected, qPrintable(reports.errors));

        // The second time the database is there: refused, the file unchanged.
        QFile base(data + u"/PELUQUERIA.db"_s);
        QVERIFY(base.open(QIODevice::ReadOnly));
        const QByteArray original = base.readAll();
        base.close();
        const ProgramOutput repeated = runProgram(program, {u"--nueva-tienda"_s}, env);
        QCOMPARE(repeated.state, 1);
        QVERIFY2(repeated.errors.contains(u"Ya existe la base de datos"_s), qPrintable(repeated.errors));
        QVERIFY(base.open(QIODevice::ReadOnly));
        QCOMPARE(base.readAll(), original);
    }

    // The workstation's data source for a shop on a PostgreSQL server: the
    // password comes from standard input and is never printed. The database
    // is tried first: a wrong password or a database of another program
    // leaves the working data source exactly as it was. The entry written
    // carries no key of the SQLite one before it, and any ODBC client reads
    // the shop through it.
    void connectServer()
    {
        PORTALYX_REQUIRE_POSTGRES();
        const auto database = TestDatabase::create(Backend::PostgreSQL);
        const ConnectionParams& p = database->params();
        const QString folder = m_dir.filePath(u"servidor"_s);
        QVERIFY(QDir().mkpath(folder));
        const QProcessEnvironment env = demoShop(folder, {u"--tipo"_s, u"PELUQUERIA"_s});
        const QString program = folder + u"/portalyx"_s;
        const QStringList arguments
            = {u"--conectar-servidor"_s, u"%1:%2"_s.arg(p.host).arg(p.port), p.database, p.user};
        const QByteArray working = dataSourceFiles(folder);
        QVERIFY(working.contains("DBQ"));

        const ProgramOutput bad = runProgram(program, arguments, env, "Mala-Clave-7731\n");
        QCOMPARE(bad.state, 1);
        QVERIFY2(bad.errors.contains(u"La base de datos no se abre"_s), qPrintable(bad.errors));
        QVERIFY2(bad.errors.contains(u"Error en la base de datos: no se ha podido conectar con el servidor"_s)
                     && bad.errors.contains(u"\nDetalle técnico: "_s),
                 qPrintable(bad.errors));
        QVERIFY(!QString(bad.text + bad.errors).contains(u"Mala-Clave-7731"_s));
        QCOMPARE(dataSourceFiles(folder), working);

        QVERIFY(runAsAdmin(p.database, {u"create table clientes_agenda (id integer)"_s}));
        const ProgramOutput foreign = runProgram(program, arguments, env, p.password.toUtf8() + "\n");
        QCOMPARE(foreign.state, 1);
        QVERIFY2(foreign.errors.contains(u"tiene tablas que no son de una tienda"_s),
                 qPrintable(foreign.errors));
        QCOMPARE(dataSourceFiles(folder), working);
        {
            Connection db;
            db.open(p);
            QVERIFY(!db.tableExists(u"opciones"_s));
        }
        QVERIFY(runAsAdmin(p.database, {u"drop table clientes_agenda"_s}));

        const ProgramOutput good = runProgram(program, arguments, env, p.password.toUtf8() + "\n");
        QVERIFY2(good.state == 0, qPrintable(good.text + good.errors));
        QVERIFY(good.text.contains(u"Base de datos: se abre"_s));
        QVERIFY(good.text.contains(u"Base de datos vacía: creada la tienda nueva"_s));
        const ProgramOutput checked2 = runProgram(program, {u"--check"_s}, env);
        QCOMPARE(checked2.state, 0);
        QVERIFY(checked2.text.contains(u"  servername = "_s + p.host + u'\n'));
        QVERIFY(checked2.text.contains(u"  database = "_s + p.database + u'\n'));
        for (const QString& sqliteKey : {u"  dbq = "_s, u"  uid = "_s, u"  pwd = "_s})
            QVERIFY2(!checked2.text.contains(sqliteKey), qPrintable(checked2.text));

        {
            Connection db;
            db.open(p);
            db.execute(u"update opciones set nombre = 'Tienda en el servidor'"_s);
        }
        const OdbcClientResult shopRow
            = queryThroughOdbc(u"Quorvex"_s, u"select nombre from opciones"_s, env);
        QVERIFY2(shopRow.connected, qPrintable(shopRow.errors));
        QCOMPARE(shopRow.rows, u"Tienda en el servidor"_s);
    }

    // Passwords with the characters that ODBC and the PostgreSQL driver treat
    // specially are written so that both this program and any ODBC client
    // connect with them; what odbc.ini cannot hold is refused beforehand.
    void serverPasswords_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("connection string signs") << u"a;b{c}d=e f"_s;
        QTest::newRow("what the driver decodes") << u"x%41+y%zz+"_s;
        QTest::newRow("quotes and backslash") << u"o'r\"a\\b"_s;
    }

    void serverPasswords()
    {
        PORTALYX_REQUIRE_POSTGRES();
        QFETCH(QString, password);
        const QString role = u"portalyx_odbc_%1"_s.arg(QCoreApplication::applicationPid());
        QVERIFY(
            runAsAdmin(u"postgres"_s, {u"create role "_s + role + u" login password "_s + quoted(password)}));
        const auto dropRole
            = qScopeGuard([&] { runAsAdmin(u"postgres"_s, {u"drop role if exists "_s + role}); });
        auto database = TestDatabase::create(Backend::PostgreSQL);
        const ConnectionParams& p = database->params();
        QVERIFY(runAsAdmin(p.database,
                           {u"alter database "_s + p.database + u" owner to "_s + role,
                            u"alter schema public owner to "_s + role}));
        const QString folder = m_dir.filePath(u"clave-"_s + QString::number(QTest::currentDataTag()[0]));
        QVERIFY(QDir().mkpath(folder));
        const QProcessEnvironment env = demoShop(folder, {u"--tipo"_s, u"PELUQUERIA"_s});

        const ProgramOutput connected
            = runProgram(folder + u"/portalyx"_s,
                         {u"--conectar-servidor"_s, u"%1:%2"_s.arg(p.host).arg(p.port), p.database, role},
                         env, password.toUtf8() + "\n");
        QVERIFY2(connected.state == 0, qPrintable(connected.text + connected.errors));
        QVERIFY(!QString(connected.text + connected.errors).contains(password));
        const ProgramOutput checked = runProgram(folder + u"/portalyx"_s, {u"--check"_s}, env);
        QVERIFY2(checked.state == 0, qPrintable(checked.text));
        const OdbcClientResult client
            = queryThroughOdbc(u"Quorvex"_s, u"select count(*) from opciones"_s, env);
        QVERIFY2(client.connected, qPrintable(client.errors));
        QCOMPARE(client.rows, u"1"_s);
        database.reset(); // before the role goes
    }

    // What cannot be written into the data source is refused with a reason
    // and status 2, before the server is asked and with nothing written.
    void connectServerRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reason");
        const QString server = u"127.0.0.1:5432"_s;
        QTest::newRow("line break in the database")
            << QStringList {server, u"tienda\nUID=x"_s, u"postgres"_s} << u"x"_s << u"salto de línea"_s;
        QTest::newRow("database name, then a section")
            << QStringList {server, QString(990, u'a') + u"[Evil]"_s, u"postgres"_s} << u"x"_s
            << u"El valor de «Database» no se puede guardar"_s;
        QTest::newRow("user with a trailing space")
            << QStringList {server, u"tienda"_s, u"postgres "_s} << u"x"_s
            << u"El valor de «Username» no se puede guardar"_s;
        QTest::newRow("password too long")
            << QStringList {server, u"tienda"_s, u"postgres"_s} << QString(5000, u'k')
            << u"El valor de «Password» no se puede guardar"_s;
        QTest::newRow("password with a leading space")
            << QStringList {server, u"tienda"_s, u"postgres"_s} << u" clave-9"_s
            << u"El valor de «Password» no se puede guardar"_s;
        QTest::newRow("port out of range")
            << QStringList {u"127.0.0.1:70000"_s, u"tienda"_s, u"postgres"_s} << u"x"_s << u"no es válido"_s;
    }

    void connectServerRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, password);
        QFETCH(QString, reason);
        const QString folder = m_dir.filePath(u"rechazos"_s);
        if (!QFile::exists(folder + u"/portalyx"_s))
            QVERIFY(QDir().mkpath(folder));
        const QProcessEnvironment env = demoShop(folder, {u"--tipo"_s, u"PELUQUERIA"_s, u"--reemplazar"_s});
        const QByteArray before = dataSourceFiles(folder);
        const ProgramOutput refused
            = runProgram(folder + u"/portalyx"_s, QStringList {u"--conectar-servidor"_s} + arguments, env,
                         password.toUtf8() + "\n");
        QCOMPARE(refused.state, 2);
        QVERIFY2(refused.errors.contains(reason), qPrintable(refused.errors));
        QVERIFY(!QString(refused.text + refused.errors).contains(password.trimmed()) || password.size() < 3);
        QCOMPARE(dataSourceFiles(folder), before);
    }

    void parseServerAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host"); // "" when refused
        QTest::addColumn<int>("port");
        QTest::newRow("name") << u"tienda.local"_s << u"tienda.local"_s << 5432;
        QTest::newRow("name and port") << u"10.0.0.5:5433"_s << u"10.0.0.5"_s << 5433;
        QTest::newRow("IPv6 in brackets with port") << u"[::1]:5432"_s << u"::1"_s << 5432;
        QTest::newRow("IPv6 in brackets") << u"[fe80::2]"_s << u"fe80::2"_s << 5432;
        QTest::newRow("IPv6 alone") << u"::1"_s << u"::1"_s << 5432;
        QTest::newRow("no name") << u":5432"_s << QString() << 0;
        QTest::newRow("port zero") << u"db:0"_s << QString() << 0;
        QTest::newRow("port not a number") << u"db:x"_s << QString() << 0;
        QTest::newRow("unclosed bracket") << u"[::1:5432"_s << QString() << 0;
        QTest::newRow("text after the bracket") << u"[::1]5432"_s << QString() << 0;
        QTest::newRow("empty brackets") << u"[]:5432"_s << QString() << 0;
    }

    void parseServerAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        const auto address = ::parseServerAddress(text);
        QCOMPARE(address.has_value(), !host.isEmpty());
        if (address) {
            QCOMPARE(address->host, host);
            QCOMPARE(address->port, port);
        }
    }

    // --check writes nothing: a SQLite file keeps its bytes and its journal
    // mode, and a data source naming a symbolic link is not followed.
    void checkWritesNothing()
    {
        const QString folder = m_dir.filePath(u"solo-lectura"_s);
        const QProcessEnvironment env = demoShop(folder, {u"--tipo"_s, u"PELUQUERIA"_s});
        const QString base = folder + u"/PELUQUERIA.db"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"journal"_s);
            db.setDatabaseName(base);
            QVERIFY(db.open());
            QSqlQuery query(u"pragma journal_mode=delete"_s, db);
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), u"delete"_s);
        }
        QSqlDatabase::removeDatabase(u"journal"_s);
        QFile file(base);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QCOMPARE(int(before.at(18)), 1); // rollback journal, not WAL

        const ProgramOutput checked = runProgram(folder + u"/portalyx"_s, {u"--check"_s}, env);
        QVERIFY2(checked.state == 0, qPrintable(checked.text + checked.errors));
        QVERIFY(checked.text.contains(u"Base de datos: se abre"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        QVERIFY(!QFile::exists(base + u"-wal"_s));

        // Someone's empty file, reached through a link in the data source.
        const QString other = folder + u"/ajeno.db"_s;
        QVERIFY(QFile(other).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(other, folder + u"/enlace.db"_s));
        QFile odbc(folder + u"/odbc/odbc.ini"_s);
        QVERIFY(odbc.open(QIODevice::ReadOnly));
        QByteArray content = odbc.readAll();
        odbc.close();
        content.replace(base.toUtf8(), QString(folder + u"/enlace.db"_s).toUtf8());
        QVERIFY(odbc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        odbc.write(content);
        odbc.close();
        const ProgramOutput linked = runProgram(folder + u"/portalyx"_s, {u"--check"_s}, env);
        QCOMPARE(linked.state, 1);
        QVERIFY2(linked.text.contains(u"Base de datos: no se abre"_s)
                     && linked.text.contains(u"enlace simbólico"_s),
                 qPrintable(linked.text));
        QCOMPARE(QFileInfo(other).size(), 0);
    }

    // A line break in any argument is refused with a reason.
    void lineBreakInArgument()
    {
        const QString folder = m_dir.filePath(u"salto"_s);
        const QProcessEnvironment env = demoShop(folder, {u"--tipo"_s, u"PELUQUERIA"_s});
        const ProgramOutput refused
            = runProgram(folder + u"/portalyx"_s, {u"--importar-access"_s, u"a\nb.mdb"_s}, env);
        QCOMPARE(refused.state, 2);
        QVERIFY2(refused.errors.contains(u"salto de línea"_s), qPrintable(refused.errors));
    }

    void postgresql()
    {
        PORTALYX_REQUIRE_POSTGRES();
        const auto database = TestDatabase::create(Backend::PostgreSQL);
        const ConnectionParams& p = database->params();
        const QString folder = m_dir.filePath(u"postgres"_s);
        QProcessEnvironment key;
        key.insert(u"PGPASSWORD"_s, p.password);
        const QProcessEnvironment env
            = demoShop(folder,
                       {u"--tipo"_s, u"PELUQUERIA"_s, u"--postgres"_s,
                        u"%1:%2/%3"_s.arg(p.host).arg(p.port).arg(p.database), u"--usuario"_s, p.user},
                       key);
        {
            Connection db;
            db.open(p);
            if (db.tableExists(u"detsegfotografico"_s))
                db.execute(u"drop table detsegfotografico"_s);
        }
        checkAndUpdate(folder, env, p.password);
        const ProgramOutput checked2 = runProgram(folder + u"/portalyx"_s, {u"--check"_s}, env);
        QVERIFY2(checked2.text.contains(u"  password = ********\n"_s), qPrintable(checked2.text));

        // --estado on the server: a workstation of an older version, with an
        // employee at work and its program connected now.
        {
            Connection till;
            ConnectionParams named = p;
            named.applicationName = applicationNameFor(u"CAJA9"_s);
            till.open(named);
            till.execute(u"insert into opciones_terminal (identificador, terminal, Version, empleado) "
                         u"values ('CAJA9', '9', '2541', 1)"_s);
            const QString employee = till.query(u"select Nombre from Empleados where Codigo = 1"_s)
                                         .value(0, u"Nombre"_s)
                                         .toString();
            const ProgramOutput status = runProgram(folder + u"/portalyx"_s, {u"--estado"_s}, env);
            QVERIFY2(status.state == 0, qPrintable(status.text + status.errors));
            QVERIFY2(status.text.contains(u"9 «CAJA9»: versión 25.4.1 (ANTERIOR a "_s),
                     qPrintable(status.text));
            QVERIFY(status.text.contains(u"; "_s + employee));
            QVERIFY(status.text.contains(u"; conectado ahora"_s));
            QVERIFY(status.text.contains(u"Base de datos: PostgreSQL, "_s + p.host));
            const ProgramOutput json = runProgram(folder + u"/portalyx"_s, {u"--json"_s, u"--estado"_s}, env);
            QCOMPARE(json.state, 0);
            const QJsonObject report = QJsonDocument::fromJson(json.text.toUtf8()).object();
            // Its own connection is not counted.
            QCOMPARE(report.value(u"conexiones"_s).toArray(), QJsonArray {u"portalyx CAJA9"_s});
            const QJsonObject workstation = report.value(u"puestos"_s).toArray().at(0).toObject();
            QCOMPARE(workstation.value(u"version_anterior"_s).toBool(), true);
            QCOMPARE(workstation.value(u"codigo_empleado"_s).toInt(), 1);
            QCOMPARE(workstation.value(u"conectado"_s).toBool(), true);
            QVERIFY(report.value(u"base_de_datos"_s).toObject().value(u"tamano_bytes"_s).toDouble() > 0);
        }

        // A wrong password in the data source: the database does not open, and
        // neither the listing nor the server's refusal shows the password.
        const QString bad = u"Mala-Clave-7731"_s;
        QFile odbc(folder + u"/odbc/odbc.ini"_s);
        QVERIFY(odbc.open(QIODevice::ReadOnly));
        const QString original = QString::fromUtf8(odbc.readAll());
        odbc.close();
        QString content = original;
        static const QRegularExpression keyLine(u"^(\\s*Password\\s*=).*$"_s,
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::MultilineOption);
        content.replace(keyLine, u"\\1 "_s + bad);
        QVERIFY2(content != original, qPrintable(original));
        QVERIFY(odbc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        odbc.write(content.toUtf8());
        odbc.close();
        const ProgramOutput rejected = runProgram(folder + u"/portalyx"_s, {u"--check"_s}, env);
        QCOMPARE(rejected.state, 1);
        QVERIFY2(rejected.text.contains(u"Base de datos: no se abre"_s), qPrintable(rejected.text));
        QVERIFY2(
            rejected.text.contains(u"Error en la base de datos: no se ha podido conectar con el servidor"_s)
                && rejected.text.contains(u"\nDetalle técnico: "_s),
            qPrintable(rejected.text));
        QVERIFY(rejected.text.contains(u"  password = ********\n"_s));
        QVERIFY2(!QString(rejected.text + rejected.errors).contains(bad),
                 qPrintable(rejected.text + rejected.errors));

        // The import says the same in Spanish before the server's text.
        const QString access = QStringLiteral(PORTALYX_ACCESS_DIR) + u"/nwind.mdb"_s;
        if (QFile::exists(access)) {
            const ProgramOutput import
                = runProgram(folder + u"/portalyx"_s, {u"--importar-access"_s, access}, env);
            QCOMPARE(import.state, 1);
            QVERIFY2(import.errors.contains(u"Error en la base de datos"_s)
                         && import.errors.contains(u"\nDetalle técnico: "_s),
                     qPrintable(import.errors));
            QVERIFY(!QString(import.text + import.errors).contains(bad));
        }
        // The technician is needed: --estado says so with its status, and
        // neither it nor the log shows the password.
        const ProgramOutput closed = runProgram(folder + u"/portalyx"_s, {u"--estado"_s}, env);
        QCOMPARE(closed.state, 1);
        QVERIFY2(closed.text.contains(u"Se abre: no"_s), qPrintable(closed.text));
        QVERIFY(closed.text.contains(u"Estado: necesita al técnico: la base de datos no se abre"_s));
        QVERIFY(!QString(closed.text + closed.errors).contains(bad));
        QFile log(folder + u"/estado/portalyx/portalyx.log"_s);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        QVERIFY2(logged.contains(u"password=********"_s), qPrintable(logged));
        QVERIFY(logged.contains(u"Orden --estado"_s));
        QVERIFY(!logged.contains(bad));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
