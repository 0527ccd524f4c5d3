// portalyx --importar-access on a real Access file (Northwind, Jet 3), run as
// the technician runs it, checked against what mdbtools' own commands print
// for the file: every table's row count (mdb-count) and every value
// (mdb-export), on SQLite and on PostgreSQL. And the failures: the shop
// database exactly as before.

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/OdbcDataSources.h"
#include "TestDatabases.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString nulo = u"\u2400NULL"_s;

struct Output
{
    int estado = -1;
    QString texto;
    QString errores;
};

Output ejecutar(const QString& programa, const QStringList& argumentos,
                const QProcessEnvironment& environment = {})
{
    QProcess proceso;
    if (!environment.isEmpty())
        proceso.setProcessEnvironment(environment);
    proceso.start(programa, argumentos);
    if (!proceso.waitForFinished(120000)) {
        proceso.kill();
        proceso.waitForFinished(5000);
        return {};
    }
    return {proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1,
            QString::fromUtf8(proceso.readAllStandardOutput()),
            QString::fromUtf8(proceso.readAllStandardError())};
}

QString nwind()
{
    return QStringLiteral(PORTALYX_ACCESS_DIR) + u"/nwind.mdb"_s;
}

// The column types of a table as mdb-schema names them ("Long Integer",
// "Text (5)", "Boolean", "Currency", ...).
QStringList tiposJet(const QString& archivo, const QString& tabla)
{
    const Output s = ejecutar(u"mdb-schema"_s, {u"-T"_s, tabla, archivo, u"access"_s});
    static const QRegularExpression columna(u"^\\s+\\[[^\\]]+\\]\\s+(.+?)(?: NOT NULL)?,?\\s*$"_s);
    QStringList tipos;
    for (const QString& linea : s.texto.split(u'\n')) {
        const auto m = columna.match(linea);
        if (m.hasMatch())
            tipos.append(m.captured(1));
    }
    return tipos;
}

// mdb-export's rows of a table, each as its printed fields: Null as `nulo`,
// dates as yyyy-MM-dd HH:mm:ss, binary data in hexadecimal.
QList<QStringList> filasExportadas(const QString& archivo, const QString& tabla)
{
    const QString fecha = u"%Y-%m-%d %H:%M:%S"_s;
    const QString campo = QString(QChar(0x1f));
    const QString fila = QString(QChar(0x1e));
    QProcess proceso;
    proceso.start(u"mdb-export"_s,
                  {u"-H"_s, u"-Q"_s, u"-d"_s, campo, u"-R"_s, fila, u"-0"_s, nulo, u"-D"_s, fecha, u"-T"_s,
                   fecha, u"-b"_s, u"hex"_s, archivo, tabla});
    proceso.waitForFinished(120000);
    const QString texto = QString::fromUtf8(proceso.readAllStandardOutput());
    QList<QStringList> filas;
    for (const QString& f : texto.split(fila, Qt::SkipEmptyParts))
        filas.append(f.split(campo));
    return filas;
}

// A value read from the shop database, written as mdb-export prints a value
// of that Jet type.
QString comoExportado(const QVariant& v, const QString& tipoJet)
{
    if (v.isNull())
        return nulo;
    if (tipoJet == u"Boolean"_s)
        return v.toLongLong() == -1 ? u"1"_s : (v.toLongLong() == 0 ? u"0"_s : u"?"_s + v.toString());
    if (tipoJet == u"DateTime"_s) {
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        return v.toString();
    }
    if (tipoJet.startsWith(u"OLE"_s) || tipoJet.startsWith(u"Binary"_s))
        return QString::fromLatin1(v.toByteArray().toHex().toUpper());
    if (tipoJet == u"Currency"_s) {
        // PostgreSQL gives the exact decimal text; SQLite a double.
        if (v.typeId() == QMetaType::QString)
            return v.toString();
        return QString::number(v.toDouble(), 'f', 4);
    }
    return v.toString();
}

// Floating-point values compared at the precision mdb-export prints them
// (6 significant digits for a single, 15 for a double).
QString aPrecisionImpresa(const QString& texto, const QString& tipoJet)
{
    if (texto == nulo)
        return texto;
    if (tipoJet == u"Single"_s)
        return QString::number(double(texto.toFloat()), 'g', 6);
    if (tipoJet == u"Double"_s)
        return QString::number(texto.toDouble(), 'g', 15);
    if (tipoJet.startsWith(u"OLE"_s) || tipoJet.startsWith(u"Binary"_s))
        return texto.toUpper();
    return texto;
}

// The name under which the shop database keeps a table of the file.
QString nombreEnBase(const QString& tabla, Backend backend)
{
    if (backend == Backend::SQLite)
        return tabla;
    QString n = tabla;
    for (QChar& c : n) {
        if (c.unicode() < 128)
            c = c.toLower();
    }
    return n;
}

QList<QVariantList> filasEnBase(Connection& c, const QString& tabla)
{
    QSqlQuery q(c.database());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(u"select * from \""_s + QString(tabla).replace(u"\""_s, u"\"\""_s) + u'"'))
        return {};
    QList<QVariantList> filas;
    while (q.next()) {
        QVariantList fila;
        for (int i = 0; i < q.record().count(); ++i)
            fila.append(q.value(i));
        filas.append(fila);
    }
    return filas;
}

// Every table and value of a database, in a stable order: two equal
// fingerprints mean the database did not change.
QByteArray huella(const ConnectionParams& params)
{
    Connection c;
    c.open(params);
    const QueryResult tablas = params.backend == Backend::SQLite
        ? c.query(u"select name from sqlite_master where type = 'table' order by name"_s)
        : c.query(u"select relname from pg_class where relnamespace = current_schema()::regnamespace"
                  u" and relkind = 'r' order by relname"_s);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qsizetype t = 0; t < tablas.rowCount(); ++t) {
        const QString tabla = tablas.row(t).value(0).toString();
        hash.addData(tabla.toUtf8());
        QStringList filas;
        for (const QVariantList& fila : filasEnBase(c, tabla)) {
            QStringList valores;
            for (const QVariant& v : fila)
                valores.append(v.isNull() ? nulo : v.toString());
            filas.append(valores.join(u'\x1f'));
        }
        filas.sort();
        hash.addData(filas.join(u'\x1e').toUtf8());
    }
    return hash.result();
}

} // namespace

class TestAccessImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_workstations = 0;

    // A workstation whose data source "Quorvex" names `destino`, and the
    // environment the program runs in there.
    QProcessEnvironment puesto(const ConnectionParams& destino)
    {
        const QString odbc = m_dir.filePath(u"puesto"_s + QString::number(++m_workstations));
        QDir().mkpath(odbc);
        QFile ini(odbc + u"/odbc.ini"_s);
        if (!ini.open(QIODevice::WriteOnly))
            qFatal("cannot write odbc.ini");
        QString texto = u"[Quorvex]\n"_s;
        if (destino.backend == Backend::SQLite)
            texto += u"Driver = SQLite3\nDBQ = "_s + destino.file + u'\n';
        else
            texto += u"Driver = PostgreSQL\nServername = "_s + destino.host + u"\nPort = "_s
                + QString::number(destino.port) + u"\nDatabase = "_s + destino.database + u"\nUsername = "_s
                + destino.user + u"\nPassword = "_s + destino.password + u'\n';
        ini.write(texto.toUtf8());
        ini.close();
        QFile(odbc + u"/odbcinst.ini"_s).open(QIODevice::WriteOnly);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ODBCSYSINI"_s, odbc);
        env.insert(u"ODBCINI"_s, odbc + u"/user-odbc.ini"_s);
        env.remove(u"DISPLAY"_s);
        return env;
    }

    static QString programa() { return QStringLiteral(PORTALYX_PROGRAM); }

    // Every table of the file holds, in the shop database, exactly the rows
    // and values that mdbtools prints for it.
    void compararConArchivo(const QString& archivo, const ConnectionParams& destino, const QString& salida)
    {
        const QStringList tablas
            = ejecutar(u"mdb-tables"_s, {u"-1"_s, archivo}).texto.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(tablas.size(), 9);
        QVERIFY(tablas.contains(u"Umsätze"_s));
        Connection c;
        c.open(destino);
        for (const QString& tabla : tablas) {
            const qint64 cuenta = ejecutar(u"mdb-count"_s, {archivo, tabla}).texto.trimmed().toLongLong();
            QVERIFY2(salida.contains(u"Tabla «"_s + tabla + u"»: "_s + QString::number(cuenta)
                                     + u" filas leídas, "_s + QString::number(cuenta) + u" escritas\n"_s),
                     qPrintable(tabla + u"\n"_s + salida));
            const QStringList tipos = tiposJet(archivo, tabla);
            const QList<QStringList> exportadas = filasExportadas(archivo, tabla);
            const QList<QVariantList> leidas = filasEnBase(c, nombreEnBase(tabla, destino.backend));
            QCOMPARE(exportadas.size(), cuenta);
            QCOMPARE(leidas.size(), cuenta);
            // Rows in any order (SQLite keeps an autonumber key's rows in key order).
            QStringList esperadas;
            for (const QStringList& fila : exportadas) {
                QCOMPARE(fila.size(), tipos.size());
                QStringList valores;
                for (qsizetype i = 0; i < fila.size(); ++i)
                    valores.append(aPrecisionImpresa(fila[i], tipos[i]));
                esperadas.append(valores.join(u" | "_s));
            }
            QStringList obtenidas;
            for (const QVariantList& fila : leidas) {
                QCOMPARE(fila.size(), tipos.size());
                QStringList valores;
                for (qsizetype i = 0; i < fila.size(); ++i)
                    valores.append(aPrecisionImpresa(comoExportado(fila[i], tipos[i]), tipos[i]));
                obtenidas.append(valores.join(u" | "_s));
            }
            esperadas.sort();
            obtenidas.sort();
            for (qsizetype r = 0; r < cuenta; ++r)
                QVERIFY2(obtenidas[r] == esperadas[r],
                         qPrintable(tabla + u"\nbase de datos: "_s + obtenidas[r].left(300)
                                    + u"\nmdb-export:     "_s + esperadas[r].left(300)));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (!QFile::exists(nwind()))
            QSKIP("The shared Access sample ../shared/access/nwind.mdb is not beside this clone");
        QVERIFY2(!QStandardPaths::findExecutable(u"mdb-export"_s).isEmpty(),
                 "mdbtools' commands (package mdbtools) are the reference of these tests");
    }

    void importsNorthwind_data() { TestBackends::addColumnAndRows(); }
    void importsNorthwind()
    {
        PORTALYX_FETCH_BACKEND(backend);
        auto base = TestDatabase::create(backend);
        ConnectionParams destino = base->params();
        if (backend == Backend::SQLite) {
            // No database file yet: the import makes it.
            QFile::remove(destino.file);
            destino.file = base->folder() + u"/PELUQUERIA.db"_s;
        }
        const QProcessEnvironment env = puesto(destino);

        const Output primera = ejecutar(programa(), {u"--importar-access"_s, nwind()}, env);
        QVERIFY2(primera.estado == 0, qPrintable(primera.texto + primera.errores));
        QVERIFY2(primera.texto.contains(u"Total: 9 tablas, 4032 filas leídas, 4032 escritas\n"_s),
                 qPrintable(primera.texto));
        compararConArchivo(nwind(), destino, primera.texto);
        {
            // Keys, indexes and the autonumber's next number came along.
            Connection c;
            c.open(destino);
            bool duplicada = false;
            try {
                c.execute(u"insert into [Shippers] ([ShipperID], [CompanyName]) values (1, 'Otra')"_s);
            } catch (const DbError&) {
                duplicada = true;
            }
            QVERIFY2(duplicada, "the primary key of Shippers was not carried");
            QCOMPARE(c.execute(u"insert into [Shippers] ([CompanyName]) values ('Nueva')"_s), 1);
            QCOMPARE(c.query(u"select [ShipperID] from [Shippers] where [CompanyName] = 'Nueva'"_s)
                         .row(0)
                         .value(0)
                         .toLongLong(),
                     4);
            c.execute(u"delete from [Shippers] where [CompanyName] = 'Nueva'"_s);
            // Orders: five indexes besides its key (on SQLite the autonumber key is the row id).
            const qint64 indices = backend == Backend::SQLite
                ? c.countRows(u"select * from sqlite_master where type = 'index' and tbl_name = 'Orders'"_s)
                : c.countRows(u"select * from pg_indexes where tablename = 'orders'"_s);
            QCOMPARE(indices, backend == Backend::SQLite ? 5 : 6);
        }
        if (backend == Backend::SQLite)
            QCOMPARE(QDir(base->folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList {u"PELUQUERIA.db"_s});

        // Once more, without --reemplazar: refused, nothing touched.
        const QByteArray antes = huella(destino);
        const Output segunda = ejecutar(programa(), {u"--importar-access"_s, nwind()}, env);
        QCOMPARE(segunda.estado, 1);
        QVERIFY2(segunda.errores.contains(u"ya tiene datos y no se ha tocado"_s),
                 qPrintable(segunda.errores));
        QVERIFY(segunda.errores.contains(u"--reemplazar"_s));
        QCOMPARE(huella(destino), antes);

        // With --reemplazar the file's tables take the database's place again
        // (a table that is not in the file goes); SQLite keeps the old file.
        {
            Connection c;
            c.open(destino);
            c.execute(u"create table [Sobra] ([n] long)"_s);
            c.execute(u"insert into [Sobra] ([n]) values (1)"_s);
            c.execute(u"delete from [Orders] where [OrderID] = 10330"_s);
        }
        const Output tercera
            = ejecutar(programa(), {u"--importar-access"_s, nwind(), u"--reemplazar"_s}, env);
        QVERIFY2(tercera.estado == 0, qPrintable(tercera.texto + tercera.errores));
        {
            Connection c;
            c.open(destino);
            QVERIFY(!c.tableExists(u"Sobra"_s));
            QCOMPARE(c.countRows(u"select * from [Orders]"_s), 830);
        }
        if (backend == Backend::SQLite) {
            const QString anterior = base->folder() + u"/PELUQUERIA.reemplazada-1.db"_s;
            QVERIFY2(tercera.texto.contains(anterior), qPrintable(tercera.texto));
            ConnectionParams copia = destino;
            copia.file = anterior;
            Connection c;
            c.open(copia);
            QVERIFY(c.tableExists(u"Sobra"_s));
        }
    }

    // Files that cannot be imported: a clear message naming the file (and
    // the table, where one is at fault), and the shop database as it was,
    // even with --reemplazar.
    void failures_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        const QList<std::pair<QString, QString>> casos = {
            {u"no-jet"_s, u"«roto.mdb» no es una base de datos de Access"_s},
            {u"cortado"_s, u"«roto.mdb» está incompleto o dañado"_s},
            {u"paginas-perdidas"_s, u"«roto.mdb», tabla «Umsätze»"_s},
            {u"version-desconocida"_s, u"«roto.mdb» es de una versión de Access que no se puede leer"_s},
        };
        for (const Backend b : {Backend::SQLite, Backend::PostgreSQL}) {
            for (const auto& [caso, mensaje] : casos)
                QTest::newRow(qPrintable(TestBackends::name(b) + u'-' + caso)) << b << caso << mensaje;
        }
    }
    void failures()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        auto base = TestDatabase::create(backend);
        {
            Connection c;
            c.open(base->params());
            c.execute(u"create table [Clientes] ([Nombre] text(20))"_s);
            c.execute(u"insert into [Clientes] ([Nombre]) values ('Ana')"_s);
        }
        const QByteArray antes = huella(base->params());

        const QString roto = base->folder() + u"/roto.mdb"_s;
        if (caso == u"no-jet"_s) {
            QFile f(roto);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Nombre;Telefono\nAna;600000000\n");
        } else {
            QVERIFY(QFile::copy(nwind(), roto));
            QFile f(roto);
            QVERIFY(f.setPermissions(f.permissions() | QFileDevice::WriteOwner));
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (caso == u"cortado"_s)
                QVERIFY(f.resize(1500000)); // ends inside a page
            else if (caso == u"paginas-perdidas"_s)
                QVERIFY(f.resize(732 * 2048)); // whole pages, the last tables' gone
            else if (caso == u"version-desconocida"_s)
                QVERIFY(f.seek(0x14) && f.write("\x09", 1) == 1);
        }

        const Output s
            = ejecutar(programa(), {u"--importar-access"_s, roto, u"--reemplazar"_s}, puesto(base->params()));
        QCOMPARE(s.estado, 1);
        QVERIFY2(s.errores.contains(mensaje), qPrintable(s.errores));
        QVERIFY2(s.errores.contains(u"La base de datos de la tienda no ha cambiado."_s),
                 qPrintable(s.errores));
        QCOMPARE(huella(base->params()), antes);
        if (backend == Backend::SQLite)
            QCOMPARE(QDir(base->folder()).entryList({u".importacion*"_s}, QDir::AllEntries | QDir::Hidden),
                     QStringList());
    }

    void withoutShop()
    {
        // No data source "Quorvex" and no shop yet: the embedded shop is made
        // in the data folder, as --nueva-tienda makes it, and takes the file's tables.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString vacio = m_dir.filePath(u"sin-tienda"_s);
        const QString datos = m_dir.filePath(u"sin-tienda-datos"_s);
        OdbcDataSources::writeDriverRegistry(vacio); // the drivers, no data source
        env.insert(u"ODBCSYSINI"_s, vacio);
        env.insert(u"ODBCINI"_s, vacio + u"/user-odbc.ini"_s);
        const QString instalacion = m_dir.filePath(u"sin-tienda.ini"_s);
        QFile ini(instalacion);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Carpetas]\nDatos=" + datos.toUtf8() + "\n");
        ini.close();
        env.insert(u"PORTALYX_INSTALACION"_s, instalacion);

        const Output s = ejecutar(programa(), {u"--importar-access"_s, nwind()}, env);
        QVERIFY2(s.estado == 0, qPrintable(s.texto + s.errores));
        QVERIFY2(s.texto.contains(u"Base de datos de la tienda creada: "_s), qPrintable(s.texto));
        ConnectionParams destino;
        destino.backend = Backend::SQLite;
        destino.file = datos + u"/PELUQUERIA.db"_s;
        QVERIFY(QFile::exists(destino.file));
        compararConArchivo(nwind(), destino, s.texto);

        const Output sinArchivo = ejecutar(programa(), {u"--importar-access"_s}, env);
        QCOMPARE(sinArchivo.estado, 2);
    }
};

QTEST_GUILESS_MAIN(TestAccessImport)
#include "tst_accessimport.moc"
