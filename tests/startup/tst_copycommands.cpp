// Listing, checking and restoring the shop's copies with the real executable,
// on a demo shop on SQLite and on PostgreSQL.

#include "db/Connection.h"
#include "ProgramRun.h"
#include "TestDatabases.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <map>

using namespace Qt::StringLiterals;

namespace {

QVariant scalar(Connection& db, const QString& sql)
{
    QSqlQuery q(db.database());
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

// The processes whose parent is `pid` (pg_dump, pg_restore, psql).
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(u"/proc/"_s + entry + u"/stat"_s);
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // pid (name) state ppid ...: the name may hold spaces, so read after ")".
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid)
            children.append(child);
    }
    return children;
}

// The machine switched off: the program and the tools it runs die at once.
void killTree(qint64 pid)
{
    const QList<qint64> children = childrenOf(pid);
    ::kill(pid_t(pid), SIGKILL);
    for (qint64 child : children)
        ::kill(pid_t(child), SIGKILL);
}

} // namespace

class TestCopyCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    struct Shop;
    // The kill test's shops, one per engine, kept from one kill to the next.
    std::map<Backend, std::unique_ptr<Shop>> m_killShops;

    struct Shop
    {
        QString folder;
        QProcessEnvironment env;
        ConnectionParams params;
        std::unique_ptr<TestDatabase> server; // PostgreSQL only
        QString program() const { return folder + u"/portalyx"_s; }
    };

    // A demo shop with the program in its folder, upgraded once (which makes
    // the day's copy), with the table prueba_restaurar in it and in the copy.
    std::unique_ptr<Shop> makeShop(Backend backend, const QString& name)
    {
        auto shop = std::make_unique<Shop>();
        shop->folder = m_dir.filePath(name);
        QStringList arguments {shop->folder, u"--tipo"_s, u"PELUQUERIA"_s};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (backend == Backend::PostgreSQL) {
            shop->server = TestDatabase::create(Backend::PostgreSQL);
            const ConnectionParams& p = shop->server->params();
            arguments << u"--postgres"_s << u"%1:%2/%3"_s.arg(p.host).arg(p.port).arg(p.database)
                      << u"--usuario"_s << p.user;
            env.insert(u"PGPASSWORD"_s, p.password);
            shop->params = p;
        } else {
            shop->params.file = shop->folder + u"/PELUQUERIA.db"_s;
        }
        QProcess maker;
        maker.setProcessEnvironment(env);
        maker.start(QStringLiteral(PORTALYX_DEMOSHOP), arguments);
        if (!maker.waitForFinished(60000) || maker.exitCode() != 0)
            qWarning("%s", maker.readAllStandardError().constData());
        QFile::copy(QStringLiteral(PORTALYX_PROGRAM), shop->program());
        shop->env = QProcessEnvironment::systemEnvironment();
        shop->env.insert(u"ODBCSYSINI"_s, shop->folder + u"/odbc"_s);
        shop->env.insert(u"ODBCINI"_s, shop->folder + u"/odbc/user-odbc.ini"_s);
        shop->env.insert(u"PORTALYX_REGIONAL_SETTINGS"_s, shop->folder + u"/regional.ini"_s);
        shop->env.insert(u"XDG_RUNTIME_DIR"_s, shop->folder + u"/run"_s);
        shop->env.insert(u"PORTALYX_INSTALACION"_s, shop->folder + u"/instalacion.ini"_s);
        shop->env.remove(u"DISPLAY"_s);
        shop->env.remove(u"QT_QPA_PLATFORM"_s);
        QDir().mkpath(shop->folder + u"/run"_s);
        // An outside folder that takes the day's copy.
        QDir().mkpath(shop->folder + u"/externa"_s);
        QFile settings(shop->folder + u"/instalacion.ini"_s);
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[Copias]\nCarpetaExterna=" + QFile::encodeName(shop->folder) + "/externa\n");
        settings.close();
        {
            Connection db;
            db.open(shop->params);
            db.execute(u"create table prueba_restaurar (n integer)"_s);
        }
        const ProgramOutput upgraded = runProgram(shop->program(), {u"--upgrade"_s}, shop->env);
        if (upgraded.state != 0 || !upgraded.text.contains(u"Copia diaria de la base de datos: hecha"_s))
            qWarning("%s", qPrintable(upgraded.text + upgraded.errors));
        return shop;
    }

    static QString today() { return QString::number(QDate::currentDate().day()); }
    // The `n`th day of the month, from the 30th down, that is not today.
    static QString otherDay(int n)
    {
        int day = 31;
        for (int found = -1; found < n;) {
            --day;
            if (day != QDate::currentDate().day())
                ++found;
        }
        return QString::number(day);
    }

    // What was written after the day's copy: a row and a table.
    static void writeAfterCopy(const Shop& shop)
    {
        Connection db;
        db.open(shop.params);
        db.execute(u"insert into prueba_restaurar (n) values (77)"_s);
        if (!db.tableExists(u"tabla_nueva"_s))
            db.execute(u"create table tabla_nueva (n integer)"_s);
    }

    // 1: as before the restore (the row and the table there), 0: as the copy
    // (neither), -1: a mix.
    static int stateOf(const ConnectionParams& params)
    {
        Connection db;
        db.open(params);
        const bool row = db.countRows(u"select n from prueba_restaurar where n = 77"_s) > 0;
        const bool table = db.tableExists(u"tabla_nueva"_s);
        return row && table ? 1 : (!row && !table ? 0 : -1);
    }

    // Every row of every table, in an order of its own: equal texts are the
    // same rows.
    static QByteArray fingerprint(const Shop& shop)
    {
        if (shop.params.backend == Backend::SQLite) {
            QFile file(shop.params.file);
            if (!file.open(QIODevice::ReadOnly))
                return {};
            return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        Connection db;
        db.open(shop.params);
        QSqlQuery tables(db.database());
        tables.exec(u"select tablename from pg_tables where schemaname = 'public' order by tablename"_s);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QSqlQuery rows(db.database());
            rows.exec(
                u"select md5(coalesce(string_agg(t::text, '|' order by t::text), '')) from public.\"%1\" t"_s
                    .arg(table));
            rows.next();
            hash.addData((table + u'=' + rows.value(0).toString() + u';').toUtf8());
        }
        return hash.result().toHex();
    }

    static QString safetyCopyOf(const ProgramOutput& restored)
    {
        static const QRegularExpression line(u"Copia de seguridad de la tienda actual: (.*)\n"_s);
        return line.match(restored.text).captured(1);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void cleanupTestCase() { m_killShops.clear(); }

    // The restore, its undoing, and what --check and --copias say around it.
    void restoreAndUndo_data() { TestBackends::addColumnAndRows(); }
    void restoreAndUndo()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto shop = makeShop(backend, u"deshacer-"_s + TestBackends::name(backend));
        writeAfterCopy(*shop);
        QCOMPARE(stateOf(shop->params), 1);

        const ProgramOutput listed
            = runProgram(shop->program(), {u"--copias"_s, u"--comprobar"_s}, shop->env);
        QVERIFY2(listed.state == 0, qPrintable(listed.text + listed.errors));
        QVERIFY2(listed.text.contains(u"fotos: día "_s + today()), qPrintable(listed.text));
        QVERIFY2(listed.text.contains(u"copia del programa, buena"_s), qPrintable(listed.text));
        QVERIFY2(listed.text.contains(u"carpeta externa: día "_s + today()), qPrintable(listed.text));
        QVERIFY2(listed.text.contains(u"/externa: disponible"_s), qPrintable(listed.text));
        QVERIFY(!listed.text.contains(u"NO ESTÁ BIEN"_s));

        // --estado reads the same places: today's copy in the outside folder too.
        const ProgramOutput status = runProgram(shop->program(), {u"--estado"_s, u"--json"_s}, shop->env);
        QVERIFY2(status.state == 0, qPrintable(status.text + status.errors));
        QStringList fresh;
        const QJsonArray places
            = QJsonDocument::fromJson(status.text.toUtf8()).object()[u"copias"_s].toArray();
        for (const QJsonValue& place : places) {
            if (place[u"dias"_s].toInt(-1) == 0)
                fresh.append(place[u"lugar"_s].toString());
        }
        QVERIFY2(fresh.contains(u"carpeta externa"_s) && fresh.contains(u"fotos"_s), qPrintable(status.text));

        const ProgramOutput restored
            = runProgram(shop->program(), {u"--restaurar-copia"_s, today()}, shop->env);
        QVERIFY2(restored.state == 0, qPrintable(restored.text + restored.errors));
        QCOMPARE(stateOf(shop->params), 0);
        const QString safety = safetyCopyOf(restored);
        QVERIFY2(QFile::exists(safety), qPrintable(restored.text));
        QVERIFY(restored.text.contains(u"Para deshacerlo: portalyx --restaurar-copia "_s + safety));
        if (backend == Backend::SQLite) {
            // The restored file is the shop, not a copy: it carries no copy's mark.
            ConnectionParams copy;
            copy.file = safety;
            QCOMPARE(stateOf(copy), 1);
            Connection db;
            db.open(shop->params);
            QCOMPARE(scalar(db, u"PRAGMA application_id"_s).toInt(), 0);
            QCOMPARE(scalar(db, u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
        }
        const ProgramOutput checked = runProgram(shop->program(), {u"--check"_s}, shop->env);
        QVERIFY2(checked.text.contains(u"Base de datos: se abre"_s), qPrintable(checked.text));
        QVERIFY2(checked.text.contains(u"Pasos de actualización pendientes: ninguno"_s),
                 qPrintable(checked.text));

        // The safety copy is listed, and restoring it undoes the restore.
        const ProgramOutput after = runProgram(shop->program(), {u"--copias"_s}, shop->env);
        QVERIFY2(after.text.contains(u"fotos: antes de restaurar"_s), qPrintable(after.text));
        const ProgramOutput undone = runProgram(shop->program(), {u"--restaurar-copia"_s, safety}, shop->env);
        QVERIFY2(undone.state == 0, qPrintable(undone.text + undone.errors));
        QCOMPARE(stateOf(shop->params), 1);

        // An outside folder that is gone (a disk not plugged in) needs the technician.
        QVERIFY(QDir(shop->folder + u"/externa"_s).removeRecursively());
        const ProgramOutput unplugged = runProgram(shop->program(), {u"--estado"_s}, shop->env);
        QCOMPARE(unplugged.state, 1);
        QVERIFY2(unplugged.text.contains(u"la carpeta externa de copias no las recibe"_s),
                 qPrintable(unplugged.text));
    }

    // Everything the restore refuses leaves the shop exactly as it was.
    void refusals_data() { TestBackends::addColumnAndRows(); }
    void refusals()
    {
        PORTALYX_FETCH_BACKEND(backend);
        const auto shop = makeShop(backend, u"rechazos-"_s + TestBackends::name(backend));
        writeAfterCopy(*shop);
        const QByteArray before = fingerprint(*shop);
        QVERIFY(!before.isEmpty());
        const QString dataFolder = shop->folder + u"/fotos/"_s;
        const QString dailyCopy = dataFolder + u"PELUQUERIA"_s + today() + u".db"_s;
        QVERIFY(QFile::exists(dailyCopy));

        const auto refused = [&](const QStringList& arguments, const QString& expected) {
            const ProgramOutput output = runProgram(shop->program(), arguments, shop->env);
            QVERIFY2(output.state == 1, qPrintable(output.text + output.errors));
            QVERIFY2(output.errors.contains(expected), qPrintable(output.errors));
            QVERIFY2(output.errors.contains(u"No se ha cambiado nada."_s), qPrintable(output.errors));
            QCOMPARE(fingerprint(*shop), before);
        };

        // An unmarked file with a copy's name (the shop's own file copied by
        // hand, or an unmarked archive), garbage, a copy of another engine,
        // another program type's copy, a day without a copy.
        const QString unmarked = dataFolder + u"PELUQUERIA"_s + otherDay(0) + u".db"_s;
        if (backend == Backend::SQLite) {
            QVERIFY(QFile::copy(shop->params.file, unmarked));
        } else {
            QFile file(unmarked);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("PGDMX not an archive");
        }
        refused({u"--restaurar-copia"_s, unmarked}, u"no es una copia hecha por este programa"_s);
        const QString garbage = dataFolder + u"PELUQUERIA"_s + otherDay(1) + u".db"_s;
        {
            QFile file(garbage);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        refused({u"--restaurar-copia"_s, garbage}, u"no es una copia hecha por este programa"_s);
        refused({u"--restaurar-copia"_s, otherDay(1)}, u"No hay ninguna copia del día "_s + otherDay(1));

        const QString otherEngine = dataFolder + u"PELUQUERIA"_s + otherDay(2) + u".db"_s;
        {
            // A marked copy of the other engine: a SQLite copy is made by
            // hand with the mark; an archive's header is enough to be one.
            QFile file(otherEngine);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (backend == Backend::SQLite) {
                file.write("PGDMP");
                file.write(QByteArray(64, '\0'));
            }
        }
        if (backend == Backend::PostgreSQL) {
            const QString sqliteCopy = m_dir.filePath(u"otro-motor.db"_s);
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"otro-motor"_s);
                db.setDatabaseName(sqliteCopy);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(u"create table opciones (n integer)"_s));
                QVERIFY(q.exec(u"PRAGMA application_id = 1348032579"_s));
                db.close();
            }
            QSqlDatabase::removeDatabase(u"otro-motor"_s);
            QFile::remove(otherEngine);
            QVERIFY(QFile::copy(sqliteCopy, otherEngine));
        }
        refused({u"--restaurar-copia"_s, otherEngine},
                backend == Backend::SQLite ? u"es una copia de una base de datos PostgreSQL"_s
                                           : u"es una copia de una base de datos SQLite"_s);

        const QString otherType = dataFolder + u"SUPERMERCADO"_s + today() + u".db"_s;
        QVERIFY(QFile::copy(dailyCopy, otherType));
        refused({u"--restaurar-copia"_s, otherType}, u"no es una copia de esta tienda (PELUQUERIA)"_s);

        // The program running on this workstation.
        {
            QLockFile running(shop->folder + u"/run/portalyx/PELUQUERIA.lock"_s);
            QDir().mkpath(shop->folder + u"/run/portalyx"_s);
            QFile::setPermissions(shop->folder + u"/run/portalyx"_s,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QVERIFY(running.tryLock(0));
            refused({u"--restaurar-copia"_s, today()}, u"Portalyx está abierto en este puesto"_s);
        }

        if (backend == Backend::PostgreSQL) {
            // Another workstation's session, named by its application name.
            const QString name = u"otro-puesto"_s;
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
                other.setHostName(shop->params.host);
                other.setPort(shop->params.port);
                other.setDatabaseName(shop->params.database);
                other.setUserName(shop->params.user);
                other.setPassword(shop->params.password);
                other.setConnectOptions(u"application_name='portalyx CAJA2'"_s);
                QVERIFY2(other.open(), qPrintable(other.lastError().text()));
                refused({u"--restaurar-copia"_s, today()},
                        u"La base de datos está en uso por: portalyx CAJA2"_s);
                // With --forzar the restore goes ahead.
                const ProgramOutput forced = runProgram(
                    shop->program(), {u"--restaurar-copia"_s, today(), u"--forzar"_s}, shop->env);
                QVERIFY2(forced.state == 0, qPrintable(forced.text + forced.errors));
                QVERIFY(forced.text.contains(u"portalyx CAJA2"_s));
                other.close();
            }
            QSqlDatabase::removeDatabase(name);
            QCOMPARE(stateOf(shop->params), 0);
        }
    }

    // The restore killed at several points: the shop is as before or as the
    // copy, never a mix, and a later restore works.
    void killed_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("after"); // the line after which it is killed
        for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
            const QString name = TestBackends::name(backend);
            for (const char* point : {"Copia comprobada", "Copia de seguridad de la tienda actual",
                                      "Restaurando la copia", "Copia restaurada"})
                QTest::addRow("%s %s", qPrintable(name), point) << backend << QString::fromUtf8(point);
        }
    }
    void killed()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(QString, after);
        auto& shop = m_killShops[backend];
        if (!shop)
            shop = makeShop(backend, u"corte-"_s + TestBackends::name(backend));
        writeAfterCopy(*shop);
        QCOMPARE(stateOf(shop->params), 1);

        QProcess process;
        process.setProcessEnvironment(shop->env);
        process.start(shop->program(), {u"--restaurar-copia"_s, today()});
        QVERIFY(process.waitForStarted(10000));
        QString seen;
        QDeadlineTimer deadline(120000);
        while (!seen.contains(after) && process.state() == QProcess::Running && !deadline.hasExpired()) {
            process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            seen += QString::fromUtf8(process.readAllStandardOutput());
        }
        QVERIFY2(seen.contains(after), qPrintable(seen + QString::fromUtf8(process.readAllStandardError())));
        killTree(process.processId());
        QVERIFY(process.waitForFinished(10000));

        const int state = stateOf(shop->params);
        QVERIFY2(state != -1, "the shop is a mix of before and the copy");
        if (backend == Backend::SQLite) {
            Connection db;
            db.open(shop->params);
            QCOMPARE(scalar(db, u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        }
        // (--forzar: the server may still be ending the killed session.)
        const ProgramOutput again
            = runProgram(shop->program(), {u"--restaurar-copia"_s, today(), u"--forzar"_s}, shop->env);
        QVERIFY2(again.state == 0, qPrintable(again.text + again.errors));
        QCOMPARE(stateOf(shop->params), 0);
    }
};

QTEST_GUILESS_MAIN(TestCopyCommands)
#include "tst_copycommands.moc"
