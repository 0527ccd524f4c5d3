// The technician's command line of the real executable, against a demo shop.

#include "common/InstallationSettings.h"
#include "db/Connection.h"
#include "startup/DataSource.h"
#include "TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Output
{
    int estado = -1;
    QString texto; // standard output
    QString errores;
};

Output ejecutar(const QString& programa, const QStringList& argumentos,
                const QProcessEnvironment& environment, const QByteArray& entrada = {})
{
    QProcess proceso;
    proceso.setProcessEnvironment(environment);
    proceso.start(programa, argumentos);
    proceso.write(entrada);
    proceso.closeWriteChannel();
    if (!proceso.waitForFinished(60000)) {
        proceso.kill();
        proceso.waitForFinished(5000);
        return {};
    }
    return {proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1,
            QString::fromUtf8(proceso.readAllStandardOutput()),
            QString::fromUtf8(proceso.readAllStandardError())};
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A demo shop in `carpeta` with the program copied into it (its program
    // folder), and the environment that points at the shop's ODBC files.
    QProcessEnvironment tienda(const QString& carpeta, const QStringList& extra,
                               const QProcessEnvironment& entornoTienda = {})
    {
        QProcess maker;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(entornoTienda);
        maker.setProcessEnvironment(env);
        maker.start(QStringLiteral(PORTALYX_DEMOSHOP), QStringList {carpeta} + extra);
        if (!maker.waitForFinished(60000) || maker.exitCode() != 0)
            qWarning("%s", maker.readAllStandardError().constData());
        QFile::remove(carpeta + u"/portalyx"_s);
        QFile::copy(QStringLiteral(PORTALYX_PROGRAM), carpeta + u"/portalyx"_s);
        env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ODBCSYSINI"_s, carpeta + u"/odbc"_s);
        env.insert(u"ODBCINI"_s, carpeta + u"/odbc/user-odbc.ini"_s);
        env.insert(u"PORTALYX_REGIONAL_SETTINGS"_s, carpeta + u"/regional.ini"_s);
        env.remove(u"DISPLAY"_s);
        env.remove(u"QT_QPA_PLATFORM"_s);
        return env;
    }

    // --check, then --upgrade, then --check again: the upgrade applies what
    // the first check listed, and nothing is left.
    // The caller has made step 5 pending.
    void comprobarYActualizar(const QString& carpeta, const QProcessEnvironment& env, const QString& secreto)
    {
        const QString programa = carpeta + u"/portalyx"_s;
        const Output antes = ejecutar(programa, {u"--check"_s}, env);
        QVERIFY2(antes.estado == 0, qPrintable(antes.texto + antes.errores));
        QVERIFY2(antes.texto.contains(u"Base de datos: se abre"_s), qPrintable(antes.texto));
        QVERIFY(antes.texto.contains(u"Origen de datos «Quorvex»:"_s));
        // A password attribute is never listed in the clear (the test server's
        // password may also be part of ordinary words: look at attribute lines).
        QVERIFY(!antes.texto.contains(u" = "_s + secreto + u'\n'));
        // The caller dropped the table that step 5 creates.
        static const QRegularExpression pendiente(
            u"Pasos de actualización pendientes: ([0-9, ]+, )?5(,|\\n)"_s);
        QVERIFY2(pendiente.match(antes.texto).hasMatch(), qPrintable(antes.texto));

        const Output actualizacion = ejecutar(programa, {u"--upgrade"_s}, env);
        QVERIFY2(actualizacion.estado == 0, qPrintable(actualizacion.texto + actualizacion.errores));
        QVERIFY(actualizacion.texto.contains(u"Conexión con la base de datos: abierta"_s));
        QVERIFY(actualizacion.texto.contains(u"Actualización de la estructura terminada"_s));
        QVERIFY(actualizacion.texto.contains(u"Paso 5 de la actualización: aplicado\n"_s));

        const Output despues = ejecutar(programa, {u"--check"_s}, env);
        QCOMPARE(despues.estado, 0);
        QVERIFY2(despues.texto.contains(u"Pasos de actualización pendientes: ninguno"_s),
                 qPrintable(despues.texto));
    }

private Q_SLOTS:
    void version()
    {
        const QString carpeta = m_dir.filePath(u"version"_s);
        QDir().mkpath(carpeta);
        const QProcessEnvironment env = tienda(carpeta, {});
        const Output salida = ejecutar(carpeta + u"/portalyx"_s, {u"--version"_s}, env);
        QCOMPARE(salida.estado, 0);
        QVERIFY(salida.texto.startsWith(u"Portalyx 26."_s));
        QVERIFY(salida.texto.contains(u"Nombre de producto: _PELUQUERIA\n"_s));
        QVERIFY(salida.texto.contains(u"Tipo de programa: PELUQUERIA\n"_s));

        const Output desconocida = ejecutar(carpeta + u"/portalyx"_s, {u"--nada"_s}, env);
        QCOMPARE(desconocida.estado, 2);
        QVERIFY(desconocida.errores.contains(u"Opción desconocida: --nada"_s));
    }

    void sqlite()
    {
        const QString carpeta = m_dir.filePath(u"sqlite"_s);
        const QProcessEnvironment env = tienda(carpeta, {u"--tipo"_s, u"PELUQUERIA"_s});
        {
            ConnectionParams archivo;
            archivo.file = carpeta + u"/PELUQUERIA.db"_s;
            Connection db;
            db.open(archivo);
            if (db.tableExists(u"detsegfotografico"_s))
                db.execute(u"drop table detsegfotografico"_s);
        }
        const QString secreto = TextoDesdeCodigos(InstallationSettings().secretDataSourcePasswordCode());
        comprobarYActualizar(carpeta, env, secreto);

        // The data source names a file that is gone (a share out of reach):
        // --check says so, --upgrade fails and leaves the entry as it is,
        // although the program folder's database is there.
        QFile odbc(carpeta + u"/odbc/odbc.ini"_s);
        QVERIFY(odbc.open(QIODevice::ReadOnly));
        const QString original = QString::fromUtf8(odbc.readAll());
        odbc.close();
        QString contenido = original;
        contenido.replace(carpeta + u"/PELUQUERIA.db"_s, carpeta + u"/otra.db"_s);
        QVERIFY(odbc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        odbc.write(contenido.toUtf8());
        odbc.close();

        const Output rota = ejecutar(carpeta + u"/portalyx"_s, {u"--check"_s}, env);
        QCOMPARE(rota.estado, 1);
        QVERIFY(rota.texto.contains(u"Base de datos: no se abre"_s));
        const Output fallida = ejecutar(carpeta + u"/portalyx"_s, {u"--upgrade"_s}, env);
        QCOMPARE(fallida.estado, 1);
        QVERIFY2(fallida.errores.contains(u"No se puede abrir la base de datos"_s),
                 qPrintable(fallida.errores));
        QVERIFY(odbc.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(odbc.readAll()), contenido);
        odbc.close();

        // An entry that names no database at all is set up anew for the
        // program folder's database.
        static const QRegularExpression lineaArchivo(u"^\\s*DBQ\\s*=.*$"_s,
                                                     QRegularExpression::CaseInsensitiveOption
                                                         | QRegularExpression::MultilineOption);
        contenido.replace(lineaArchivo, QString());
        QVERIFY(!contenido.contains(u"otra.db"_s));
        QVERIFY(odbc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        odbc.write(contenido.toUtf8());
        odbc.close();
        const auto copiaDeHoy = [&carpeta]() -> QString {
            return carpeta + u"/PELUQUERIA%1.db"_s.arg(QDate::currentDate().day());
        };
        QFile::remove(copiaDeHoy());
        const Output reparada = ejecutar(carpeta + u"/portalyx"_s, {u"--upgrade"_s}, env);
        QVERIFY2(reparada.estado == 0, qPrintable(reparada.texto + reparada.errores));
        QVERIFY(reparada.texto.contains(u"abierta tras reparar el origen de datos «Quorvex»"_s));
        // The database reached after the repair is copied like any other.
        QVERIFY2(reparada.texto.contains(u"Copia diaria de la base de datos: hecha"_s),
                 qPrintable(reparada.texto));
        QVERIFY2(QFile::exists(copiaDeHoy()), qPrintable(copiaDeHoy()));
        // The repaired data source holds the password, shown hidden.
        const Output comprobada = ejecutar(carpeta + u"/portalyx"_s, {u"--check"_s}, env);
        QCOMPARE(comprobada.estado, 0);
        QVERIFY2(comprobada.texto.contains(u"  pwd = ********\n"_s), qPrintable(comprobada.texto));
        QVERIFY(!comprobada.texto.contains(secreto));
    }

    // The data source names the data folder's own database, which is gone:
    // the start makes a new shop there. A file that is there but is no
    // database is never replaced: the start fails and leaves it as it was.
    void sqliteWithoutDatabase()
    {
        const QString carpeta = m_dir.filePath(u"sin-base"_s);
        const QProcessEnvironment env = tienda(carpeta, {u"--tipo"_s, u"PELUQUERIA"_s});
        const QString base = carpeta + u"/PELUQUERIA.db"_s;
        QVERIFY(QFile::remove(base));
        const Output nueva = ejecutar(carpeta + u"/portalyx"_s, {u"--upgrade"_s}, env);
        QVERIFY2(nueva.estado == 0, qPrintable(nueva.texto + nueva.errores));
        QVERIFY(nueva.texto.contains(u"Actualización de la estructura terminada"_s));
        const Output comprobada = ejecutar(carpeta + u"/portalyx"_s, {u"--check"_s}, env);
        QVERIFY(comprobada.texto.contains(u"Pasos de actualización pendientes: ninguno"_s));

        for (const QString& sufijo : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(base + sufijo);
        const QByteArray estropeada = QByteArray("SQLite format 3") + QByteArray(4000, '\x5a');
        QFile archivo(base);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(estropeada);
        archivo.close();
        const Output rota = ejecutar(carpeta + u"/portalyx"_s, {u"--upgrade"_s}, env);
        QCOMPARE(rota.estado, 1);
        QVERIFY2(rota.errores.contains(u"No se puede abrir la base de datos"_s), qPrintable(rota.errores));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QCOMPARE(archivo.readAll(), estropeada);
    }

    // A new shop in a data folder of its own (as the package has it): the
    // database, its photos folder and its data source are made there, the
    // program folder gets nothing, and an existing database is never touched.
    void newShop()
    {
        const QString carpeta = m_dir.filePath(u"nueva"_s);
        QVERIFY(QDir().mkpath(carpeta));
        QProcessEnvironment env = tienda(carpeta, {u"--tipo"_s, u"PELUQUERIA"_s});
        const QString datos = m_dir.filePath(u"nueva-datos"_s);
        const QString instalacion = m_dir.filePath(u"nueva-instalacion.ini"_s);
        QFile ini(instalacion);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Carpetas]\nDatos=" + datos.toUtf8() + "\n");
        ini.close();
        env.insert(u"PORTALYX_INSTALACION"_s, instalacion);
        const QString programa = carpeta + u"/portalyx"_s;

        const Output otroTipo = ejecutar(programa, {u"--nueva-tienda"_s, u"--tipo"_s, u"KMO"_s}, env);
        QCOMPARE(otroTipo.estado, 1);
        QVERIFY(!QFile::exists(datos + u"/KMO.db"_s));

        const Output creada = ejecutar(programa, {u"--nueva-tienda"_s, u"--tipo"_s, u"PELUQUERIA"_s}, env);
        QVERIFY2(creada.estado == 0, qPrintable(creada.texto + creada.errores));
        QVERIFY(
            creada.texto.contains(u"Base de datos de la tienda creada: "_s + datos + u"/PELUQUERIA.db"_s));
        QVERIFY(QFileInfo(datos + u"/fotos"_s).isDir());
        const QStringList enDatos = QDir(datos).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(!enDatos.join(u' ').contains(u".nueva-"_s), qPrintable(enDatos.join(u' ')));

        const Output comprobada = ejecutar(programa, {u"--check"_s}, env);
        QCOMPARE(comprobada.estado, 0);
        QVERIFY2(comprobada.texto.contains(u"  dbq = "_s + datos + u"/PELUQUERIA.db\n"_s),
                 qPrintable(comprobada.texto));
        QVERIFY(comprobada.texto.contains(u"Pasos de actualización pendientes: ninguno"_s));

        // The second time the database is there: refused, the file unchanged.
        QFile base(datos + u"/PELUQUERIA.db"_s);
        QVERIFY(base.open(QIODevice::ReadOnly));
        const QByteArray antes = base.readAll();
        base.close();
        const Output repetida = ejecutar(programa, {u"--nueva-tienda"_s}, env);
        QCOMPARE(repetida.estado, 1);
        QVERIFY2(repetida.errores.contains(u"Ya existe la base de datos"_s), qPrintable(repetida.errores));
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
        const QString carpeta = m_dir.filePath(u"servidor"_s);
        QVERIFY(QDir().mkpath(carpeta));
        const QProcessEnvironment env = tienda(carpeta, {u"--tipo"_s, u"PELUQUERIA"_s});
        const QString programa = carpeta + u"/portalyx"_s;
        const QStringList argumentos
            = {u"--conectar-servidor"_s, u"%1:%2"_s.arg(p.host).arg(p.port), p.database, p.user};

        const Output mala = ejecutar(programa, argumentos, env, "Mala-Clave-7731\n");
        QCOMPARE(mala.estado, 1);
        QVERIFY2(mala.errores.contains(u"La base de datos no se abre"_s), qPrintable(mala.errores));
        QVERIFY(!QString(mala.texto + mala.errores).contains(u"Mala-Clave-7731"_s));

        const Output buena = ejecutar(programa, argumentos, env, p.password.toUtf8() + "\n");
        QVERIFY2(buena.estado == 0, qPrintable(buena.texto + buena.errores));
        QVERIFY(buena.texto.contains(u"Base de datos: se abre"_s));
        const Output comprobada = ejecutar(programa, {u"--check"_s}, env);
        QCOMPARE(comprobada.estado, 0);
        QVERIFY(comprobada.texto.contains(u"  servername = "_s + p.host + u'\n'));
        QVERIFY(comprobada.texto.contains(u"  database = "_s + p.database + u'\n'));

        const Output incompleta = ejecutar(programa, {u"--conectar-servidor"_s, p.host}, env);
        QCOMPARE(incompleta.estado, 2);
        const Output puerto = ejecutar(
            programa, {u"--conectar-servidor"_s, p.host + u":x"_s, p.database, p.user}, env, "x\n");
        QCOMPARE(puerto.estado, 2);
    }

    void postgresql()
    {
        PORTALYX_REQUIRE_POSTGRES();
        const auto database = TestDatabase::create(Backend::PostgreSQL);
        const ConnectionParams& p = database->params();
        const QString carpeta = m_dir.filePath(u"postgres"_s);
        QProcessEnvironment clave;
        clave.insert(u"PGPASSWORD"_s, p.password);
        const QProcessEnvironment env
            = tienda(carpeta,
                     {u"--tipo"_s, u"PELUQUERIA"_s, u"--postgres"_s,
                      u"%1:%2/%3"_s.arg(p.host).arg(p.port).arg(p.database), u"--usuario"_s, p.user},
                     clave);
        {
            Connection db;
            db.open(p);
            if (db.tableExists(u"detsegfotografico"_s))
                db.execute(u"drop table detsegfotografico"_s);
        }
        comprobarYActualizar(carpeta, env, p.password);
        const Output comprobada = ejecutar(carpeta + u"/portalyx"_s, {u"--check"_s}, env);
        QVERIFY2(comprobada.texto.contains(u"  password = ********\n"_s), qPrintable(comprobada.texto));

        // A wrong password in the data source: the database does not open, and
        // neither the listing nor the server's refusal shows the password.
        const QString mala = u"Mala-Clave-7731"_s;
        QFile odbc(carpeta + u"/odbc/odbc.ini"_s);
        QVERIFY(odbc.open(QIODevice::ReadOnly));
        const QString original = QString::fromUtf8(odbc.readAll());
        odbc.close();
        QString contenido = original;
        static const QRegularExpression lineaClave(u"^(\\s*Password\\s*=).*$"_s,
                                                   QRegularExpression::CaseInsensitiveOption
                                                       | QRegularExpression::MultilineOption);
        contenido.replace(lineaClave, u"\\1 "_s + mala);
        QVERIFY2(contenido != original, qPrintable(original));
        QVERIFY(odbc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        odbc.write(contenido.toUtf8());
        odbc.close();
        const Output rechazada = ejecutar(carpeta + u"/portalyx"_s, {u"--check"_s}, env);
        QCOMPARE(rechazada.estado, 1);
        QVERIFY2(rechazada.texto.contains(u"Base de datos: no se abre"_s), qPrintable(rechazada.texto));
        QVERIFY(rechazada.texto.contains(u"  password = ********\n"_s));
        QVERIFY2(!QString(rechazada.texto + rechazada.errores).contains(mala),
                 qPrintable(rechazada.texto + rechazada.errores));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
