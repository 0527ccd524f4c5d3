// The technician's command line of the real executable, against a demo shop.

#include "common/InstallationSettings.h"
#include "db/Connection.h"
#include "startup/DataSource.h"
#include "TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Output
{
    int state = -1;
    QString text; // standard output
    QString errors;
};

Output run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
           const QByteArray& entry = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.write(entry);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A demo shop in `folder` with the program copied into it (its program
    // folder), and the environment that points at the shop's ODBC files.
    QProcessEnvironment tienda(const QString& folder, const QStringList& extra,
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
        const Output antes = run(program, {u"--check"_s}, env);
        QVERIFY2(antes.state == 0, qPrintable(antes.text + antes.errors));
        QVERIFY2(antes.text.contains(u"Base de datos: se abre"_s), qPrintable(antes.text));
        QVERIFY(antes.text.contains(u"Origen de datos «Quorvex»:"_s));
        // A password attribute is never listed in the clear (the test server's
        // password may also be part of ordinary words: look at attribute lines).
        QVERIFY(!antes.text.contains(u" = "_s + secret + u'\n'));
        // The caller dropped the table that step 5 creates.
        static const QRegularExpression pending(
            u"Pasos de actualización pendientes: ([0-9, ]+, )?5(,|\\n)"_s);
        QVERIFY2(pending.match(antes.text).hasMatch(), qPrintable(antes.text));

        const Output actualizacion = run(program, {u"--upgrade"_s}, env);
        QVERIFY2(actualizacion.state == 0, qPrintable(actualizacion.text + actualizacion.errors));
        QVERIFY(actualizacion.text.contains(u"Conexión con la base de datos: abierta"_s));
        QVERIFY(actualizacion.text.contains(u"Actualización de la estructura terminada"_s));
        QVERIFY(actualizacion.text.contains(u"Paso 5 de la actualización: aplicado\n"_s));

        const Output after = run(program, {u"--check"_s}, env);
        QCOMPARE(after.state, 0);
        QVERIFY2(after.text.contains(u"Pasos de actualización pendientes: ninguno"_s),
                 qPrintable(after.text));
    }

private Q_SLOTS:
    void version()
    {
        const QString folder = m_dir.filePath(u"version"_s);
        QDir().mkpath(folder);
        const QProcessEnvironment env = tienda(folder, {});
        const Output output = run(folder + u"/portalyx"_s, {u"--version"_s}, env);
        QCOMPARE(output.state, 0);
        QVERIFY(output.text.startsWith(u"Portalyx 26."_s));
        QVERIFY(output.text.contains(u"Nombre de producto: _PELUQUERIA\n"_s));
        QVERIFY(output.text.contains(u"Tipo de programa: PELUQUERIA\n"_s));

        const Output unknown = run(folder + u"/portalyx"_s, {u"--nada"_s}, env);
        QCOMPARE(unknown.state, 2);
        QVERIFY(unknown.errors.contains(u"Opción desconocida: --nada"_s));
    }

    void sqlite()
    {
        const QString folder = m_dir.filePath(u"sqlite"_s);
        const QProcessEnvironment env = tienda(folder, {u"--tipo"_s, u"PELUQUERIA"_s});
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

        const Output broken = run(folder + u"/portalyx"_s, {u"--check"_s}, env);
        QCOMPARE(broken.state, 1);
        QVERIFY(broken.text.contains(u"Base de datos: no se abre"_s));
        const Output failed = run(folder + u"/portalyx"_s, {u"--upgrade"_s}, env);
        QCOMPARE(failed.state, 1);
        QVERIFY2(failed.errors.contains(u"No se puede abrir la base de datos"_s), qPrintable(failed.errors));
        QVERIFY(odbc.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(odbc.readAll()), content);
        odbc.close();

        // An entry that names no database at all is set up anew for the
        // program folder's database.
        static const QRegularExpression fileLine(u"^\\s*DBQ\\s*=.*$"_s,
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
        const Output repaired = run(folder + u"/portalyx"_s, {u"--upgrade"_s}, env);
        QVERIFY2(repaired.state == 0, qPrintable(repaired.text + repaired.errors));
        QVERIFY(repaired.text.contains(u"abierta tras reparar el origen de datos «Quorvex»"_s));
        // The database reached after the repair is copied like any other.
        QVERIFY2(repaired.text.contains(u"Copia diaria de la base de datos: hecha"_s),
                 qPrintable(repaired.text));
        QVERIFY2(QFile::exists(todaysCopy()), qPrintable(todaysCopy()));
        // The repaired data source holds the password, shown hidden.
        const Output checked2 = run(folder + u"/portalyx"_s, {u"--check"_s}, env);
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
        const QProcessEnvironment env = tienda(folder, {u"--tipo"_s, u"PELUQUERIA"_s});
        const QString base = folder + u"/PELUQUERIA.db"_s;
        QVERIFY(QFile::remove(base));
        const Output newOne = run(folder + u"/portalyx"_s, {u"--upgrade"_s}, env);
        QVERIFY2(newOne.state == 0, qPrintable(newOne.text + newOne.errors));
        QVERIFY(newOne.text.contains(u"Actualización de la estructura terminada"_s));
        const Output checked2 = run(folder + u"/portalyx"_s, {u"--check"_s}, env);
        QVERIFY(checked2.text.contains(u"Pasos de actualización pendientes: ninguno"_s));

        for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(base + suffix);
        const QByteArray damaged = QByteArray("SQLite format 3") + QByteArray(4000, '\x5a');
        QFile file(base);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();
        const Output broken = run(folder + u"/portalyx"_s, {u"--upgrade"_s}, env);
        QCOMPARE(broken.state, 1);
        QVERIFY2(broken.errors.contains(u"No se puede abrir la base de datos"_s), qPrintable(broken.errors));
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
        QProcessEnvironment env = tienda(folder, {u"--tipo"_s, u"PELUQUERIA"_s});
        const QString data = m_dir.filePath(u"nueva-datos"_s);
        const QString installation = m_dir.filePath(u"nueva-instalacion.ini"_s);
        QFile ini(installation);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Carpetas]\nDatos=" + data.toUtf8() + "\n");
        ini.close();
        env.insert(u"PORTALYX_INSTALACION"_s, installation);
        const QString program = folder + u"/portalyx"_s;

        const Output otherType = run(program, {u"--nueva-tienda"_s, u"--tipo"_s, u"KMO"_s}, env);
        QCOMPARE(otherType.state, 1);
        QVERIFY(!QFile::exists(data + u"/KMO.db"_s));

        const Output created = run(program, {u"--nueva-tienda"_s, u"--tipo"_s, u"PELUQUERIA"_s}, env);
        QVERIFY2(created.state == 0, qPrintable(created.text + created.errors));
        QVERIFY(created.text.contains(u"Base de datos de la tienda creada: "_s + data + u"/PELUQUERIA.db"_s));
        QVERIFY(QFileInfo(data + u"/fotos"_s).isDir());
        const QStringList inData = QDir(data).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(!inData.join(u' ').contains(u".nueva-"_s), qPrintable(inData.join(u' ')));

        const Output checked2 = run(program, {u"--check"_s}, env);
        QCOMPARE(checked2.state, 0);
        QVERIFY2(checked2.text.contains(u"  dbq = "_s + data + u"/PELUQUERIA.db\n"_s),
                 qPrintable(checked2.text));
        QVERIFY(checked2.text.contains(u"Pasos de actualización pendientes: ninguno"_s));

        // The second time the database is there: refused, the file unchanged.
        QFile base(data + u"/PELUQUERIA.db"_s);
        QVERIFY(base.open(QIODevice::ReadOnly));
        const QByteArray antes = base.readAll();
        base.close();
        const Output repeated = run(program, {u"--nueva-tienda"_s}, env);
        QCOMPARE(repeated.state, 1);
        QVERIFY2(repeated.errors.contains(u"Ya existe la base de datos"_s), qPrintable(repeated.errors));
        QVERIFY(base.open(QIODevice::ReadOnly));
        QCOMPARE(base.readAll(), antes);
    }

    // The workstation's data source for a shop on a PostgreSQL server: the
    // password comes from standard input and is never printed; a wrong one
    // leaves the command failing.
    void connectServer()
    {
        PORTALYX_REQUIRE_POSTGRES();
        const auto database = TestDatabase::create(Backend::PostgreSQL);
        const ConnectionParams& p = database->params();
        const QString folder = m_dir.filePath(u"servidor"_s);
        QVERIFY(QDir().mkpath(folder));
        const QProcessEnvironment env = tienda(folder, {u"--tipo"_s, u"PELUQUERIA"_s});
        const QString program = folder + u"/portalyx"_s;
        const QStringList arguments
            = {u"--conectar-servidor"_s, u"%1:%2"_s.arg(p.host).arg(p.port), p.database, p.user};

        const Output bad = run(program, arguments, env, "Mala-Clave-7731\n");
        QCOMPARE(bad.state, 1);
        QVERIFY2(bad.errors.contains(u"La base de datos no se abre"_s), qPrintable(bad.errors));
        QVERIFY(!QString(bad.text + bad.errors).contains(u"Mala-Clave-7731"_s));

        const Output good = run(program, arguments, env, p.password.toUtf8() + "\n");
        QVERIFY2(good.state == 0, qPrintable(good.text + good.errors));
        QVERIFY(good.text.contains(u"Base de datos: se abre"_s));
        const Output checked2 = run(program, {u"--check"_s}, env);
        QCOMPARE(checked2.state, 0);
        QVERIFY(checked2.text.contains(u"  servername = "_s + p.host + u'\n'));
        QVERIFY(checked2.text.contains(u"  database = "_s + p.database + u'\n'));

        const Output incomplete = run(program, {u"--conectar-servidor"_s, p.host}, env);
        QCOMPARE(incomplete.state, 2);
        const Output port
            = run(program, {u"--conectar-servidor"_s, p.host + u":x"_s, p.database, p.user}, env, "x\n");
        QCOMPARE(port.state, 2);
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
            = tienda(folder,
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
        const Output checked2 = run(folder + u"/portalyx"_s, {u"--check"_s}, env);
        QVERIFY2(checked2.text.contains(u"  password = ********\n"_s), qPrintable(checked2.text));

        // --estado on the server: a workstation of an older version, with an
        // employee at work and its program connected now.
        {
            Connection caja;
            ConnectionParams named = p;
            named.applicationName = applicationNameFor(u"CAJA9"_s);
            caja.open(named);
            caja.execute(u"insert into opciones_terminal (identificador, terminal, Version, empleado) "
                         u"values ('CAJA9', '9', '2541', 1)"_s);
            const QString employee = caja.query(u"select Nombre from Empleados where Codigo = 1"_s)
                                         .value(0, u"Nombre"_s)
                                         .toString();
            const Output status = run(folder + u"/portalyx"_s, {u"--estado"_s}, env);
            QVERIFY2(status.state == 0, qPrintable(status.text + status.errors));
            QVERIFY2(status.text.contains(u"9 «CAJA9»: versión 25.4.1 (ANTERIOR a "_s),
                     qPrintable(status.text));
            QVERIFY(status.text.contains(u"; "_s + employee));
            QVERIFY(status.text.contains(u"; conectado ahora"_s));
            QVERIFY(status.text.contains(u"Base de datos: PostgreSQL, "_s + p.host));
            const Output json = run(folder + u"/portalyx"_s, {u"--json"_s, u"--estado"_s}, env);
            QCOMPARE(json.state, 0);
            const QJsonObject report = QJsonDocument::fromJson(json.text.toUtf8()).object();
            // Its own connection is not counted.
            QCOMPARE(report.value(u"conexiones"_s).toArray(), QJsonArray {u"portalyx CAJA9"_s});
            const QJsonObject puesto = report.value(u"puestos"_s).toArray().at(0).toObject();
            QCOMPARE(puesto.value(u"version_anterior"_s).toBool(), true);
            QCOMPARE(puesto.value(u"codigo_empleado"_s).toInt(), 1);
            QCOMPARE(puesto.value(u"conectado"_s).toBool(), true);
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
        const Output rejected = run(folder + u"/portalyx"_s, {u"--check"_s}, env);
        QCOMPARE(rejected.state, 1);
        QVERIFY2(rejected.text.contains(u"Base de datos: no se abre"_s), qPrintable(rejected.text));
        QVERIFY(rejected.text.contains(u"  password = ********\n"_s));
        QVERIFY2(!QString(rejected.text + rejected.errors).contains(bad),
                 qPrintable(rejected.text + rejected.errors));

        // The technician is needed: --estado says so with its status, and
        // neither it nor the log shows the password.
        const Output closed = run(folder + u"/portalyx"_s, {u"--estado"_s}, env);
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
