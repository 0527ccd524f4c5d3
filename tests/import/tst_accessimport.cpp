// portalyx --importar-access on a real Access file (Northwind, Jet 3), run as
// the technician runs it, checked against what mdbtools' own commands print
// for the file: every table's row count (mdb-count) and every value
// (mdb-export), on SQLite and on PostgreSQL. And the failures: the shop
// database exactly as before.

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/OdbcDataSources.h"
#include "db/SqlNames.h"
#include "ProgramRun.h"
#include "startup/NewShop.h"
#include "TestDatabases.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

} // namespace

namespace {

const QString nullMark = u"\u2400NULL"_s;

QString nwind()
{
    return QStringLiteral(PORTALYX_ACCESS_DIR) + u"/nwind.mdb"_s;
}

// The column types of a table as mdb-schema names them ("Long Integer",
// "Text (5)", "Boolean", "Currency", ...).
QStringList jetTypes(const QString& file, const QString& table)
{
    const ProgramOutput s = runProgram(u"mdb-schema"_s, {u"-T"_s, table, file, u"access"_s});
    static const QRegularExpression column(u"^\\s+\\[[^\\]]+\\]\\s+(.+?)(?: NOT NULL)?,?\\s*$"_s);
    QStringList types;
    for (const QString& line : s.text.split(u'\n')) {
        const auto m = column.match(line);
        if (m.hasMatch())
            types.append(m.captured(1));
    }
    return types;
}

// mdb-export's rows of a table, each as its printed fields: Null as `nullMark`,
// dates as yyyy-MM-dd HH:mm:ss, binary data in hexadecimal.
QList<QStringList> rowsExported(const QString& file, const QString& table)
{
    const QString date = u"%Y-%m-%d %H:%M:%S"_s;
    const QString field = QString(QChar(0x1f));
    const QString row = QString(QChar(0x1e));
    QProcess process;
    process.start(u"mdb-export"_s,
                  {u"-H"_s, u"-Q"_s, u"-d"_s, field, u"-R"_s, row, u"-0"_s, nullMark, u"-D"_s, date, u"-T"_s,
                   date, u"-b"_s, u"hex"_s, file, table});
    process.waitForFinished(120000);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QList<QStringList> rows;
    for (const QString& f : text.split(row, Qt::SkipEmptyParts))
        rows.append(f.split(field));
    return rows;
}

// A value read from the shop database, written as mdb-export prints a value
// of that Jet type.
QString asExported(const QVariant& v, const QString& jetType)
{
    if (v.isNull())
        return nullMark;
    if (jetType == u"Boolean"_s)
        return v.toLongLong() == -1 ? u"1"_s : (v.toLongLong() == 0 ? u"0"_s : u"?"_s + v.toString());
    if (jetType == u"DateTime"_s) {
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        return v.toString();
    }
    if (jetType.startsWith(u"OLE"_s) || jetType.startsWith(u"Binary"_s))
        return QString::fromLatin1(v.toByteArray().toHex().toUpper());
    if (jetType == u"Currency"_s) {
        // PostgreSQL gives the exact decimal text; SQLite a double.
        if (v.typeId() == QMetaType::QString)
            return v.toString();
        return QString::number(v.toDouble(), 'f', 4);
    }
    return v.toString();
}

// Floating-point values compared at the precision mdb-export prints them
// (6 significant digits for a single, 15 for a double).
QString toPrintedPrecision(const QString& text, const QString& jetType)
{
    if (text == nullMark)
        return text;
    if (jetType == u"Single"_s)
        return QString::number(double(text.toFloat()), 'g', 6);
    if (jetType == u"Double"_s)
        return QString::number(text.toDouble(), 'g', 15);
    if (jetType.startsWith(u"OLE"_s) || jetType.startsWith(u"Binary"_s))
        return text.toUpper();
    return text;
}

// The name under which the shop database keeps a table of the file.
QString nameInDatabase(const QString& table, Backend backend)
{
    if (backend == Backend::SQLite)
        return table;
    QString n = table;
    for (QChar& c : n) {
        if (c.unicode() < 128)
            c = c.toLower();
    }
    return n;
}

QList<QVariantList> rowsInDatabase(Connection& c, const QString& table)
{
    QSqlQuery q(c.database());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(u"select * from \""_s + QString(table).replace(u"\""_s, u"\"\""_s) + u'"'))
        return {};
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row.append(q.value(i));
        rows.append(row);
    }
    return rows;
}

// Every table and value of a database, in a stable order: two equal
// fingerprints mean the database did not change.
QByteArray fingerprint(const ConnectionParams& params)
{
    Connection c;
    c.open(params);
    const QueryResult tables = params.backend == Backend::SQLite
        ? c.query(u"select name from sqlite_master where type = 'table' order by name"_s)
        : c.query(u"select relname from pg_class where relnamespace = current_schema()::regnamespace"
                  u" and relkind = 'r' order by relname"_s);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qsizetype t = 0; t < tables.rowCount(); ++t) {
        const QString table = tables.row(t).value(0).toString();
        hash.addData(table.toUtf8());
        QStringList rows;
        for (const QVariantList& row : rowsInDatabase(c, table)) {
            QStringList values;
            for (const QVariant& v : row)
                values.append(v.isNull() ? nullMark : v.toString());
            rows.append(values.join(u'\x1f'));
        }
        rows.sort();
        hash.addData(rows.join(u'\x1e').toUtf8());
    }
    return hash.result();
}

// The Northwind file with bytes of its own replaced, as a damaged disk or a
// hostile hand would leave it. Jet 3: 2 KB pages, the row count of a data
// page at byte 8 and the rows' offsets after it.
constexpr qsizetype kPage = 2048;

quint32 int32At(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Every row of a page of long values from `first` on whose first four bytes
// point to another row (the pieces of a chain) is pointed to
// `target(page, row)`. Pages 25 to 39 hold the pictures of Categories.
void repointChains(QByteArray& file, qsizetype first, qsizetype end,
                   const std::function<quint32(quint32, int)>& target)
{
    const qsizetype pages = qMin(end, file.size() / kPage);
    for (qsizetype p = first; p < pages; ++p) {
        const qsizetype base = p * kPage;
        if (file.at(base) != 0x01 || file.mid(base + 4, 4) != "LVAL")
            continue;
        const int rows = qFromLittleEndian<quint16>(file.constData() + base + 8);
        for (int r = 0; r < rows; ++r) {
            const quint16 entry = qFromLittleEndian<quint16>(file.constData() + base + 10 + 2 * r);
            const qsizetype start = base + (entry & 0x1fff);
            if ((entry & 0x8000) || start + 4 > base + kPage)
                continue;
            const quint32 next = int32At(file, start);
            if (next != 0 && (next >> 8) < quint32(pages))
                qToLittleEndian<quint32>(target(quint32(p), r), file.data() + start);
        }
    }
}

// Every occurrence of `from` replaced by `to`, of the same length.
void rename(QByteArray& file, const QByteArray& from, const QByteArray& to)
{
    Q_ASSERT(from.size() == to.size());
    file.replace(from, to);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Names that a hostile file could carry, each as long as the name it takes
// the place of (the file keeps its layout).
const QByteArray kHostileColumn = "Qty]\"; --\ndrop!"; // QuantityPerUnit, in Products
const QByteArray kHostileColumn2 = "T]]);\r\n/*xy*/\"'"; // TitleOfCourtesy, in Employees
const QByteArray kHostileTable = "Sh]\"p;--"; // Shippers

} // namespace

class TestAccessImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_workstations = 0;

    // A workstation whose data source "Quorvex" names `target`, and the
    // environment the program runs in there.
    QProcessEnvironment workstation(const ConnectionParams& target)
    {
        const QString odbc = m_dir.filePath(u"puesto"_s + QString::number(++m_workstations));
        QDir().mkpath(odbc);
        QFile ini(odbc + u"/odbc.ini"_s);
        if (!ini.open(QIODevice::WriteOnly))
            qFatal("cannot write odbc.ini");
        QString text = u"[Quorvex]\n"_s;
        if (target.backend == Backend::SQLite)
            text += u"Driver = SQLite3\nDBQ = "_s + target.file + u'\n';
        else
            text += u"Driver = PostgreSQL\nServername = "_s + target.host + u"\nPort = "_s
                + QString::number(target.port) + u"\nDatabase = "_s + target.database + u"\nUsername = "_s
                + target.user + u"\nPassword = "_s + target.password + u'\n';
        ini.write(text.toUtf8());
        ini.close();
        QFile(odbc + u"/odbcinst.ini"_s).open(QIODevice::WriteOnly);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ODBCSYSINI"_s, odbc);
        env.insert(u"ODBCINI"_s, odbc + u"/user-odbc.ini"_s);
        env.remove(u"DISPLAY"_s);
        return env;
    }

    static QString program() { return QStringLiteral(PORTALYX_PROGRAM); }

    // Every table of the file holds, in the shop database, exactly the rows
    // and values that mdbtools prints for it.
    void compareWithFile(const QString& file, const ConnectionParams& target, const QString& output)
    {
        const QStringList tables
            = runProgram(u"mdb-tables"_s, {u"-1"_s, file}).text.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(tables.size(), 9);
        QVERIFY(tables.contains(u"Umsätze"_s));
        Connection c;
        c.open(target);
        for (const QString& table : tables) {
            const qint64 tally = runProgram(u"mdb-count"_s, {file, table}).text.trimmed().toLongLong();
            QVERIFY2(output.contains(u"Tabla «"_s + table + u"»: "_s + QString::number(tally)
                                     + u" filas leídas, "_s + QString::number(tally) + u" escritas\n"_s),
                     qPrintable(table + u"\n"_s + output));
            const QStringList types = jetTypes(file, table);
            const QList<QStringList> exported = rowsExported(file, table);
            const QList<QVariantList> readCount = rowsInDatabase(c, nameInDatabase(table, target.backend));
            QCOMPARE(exported.size(), tally);
            QCOMPARE(readCount.size(), tally);
            // Rows in any order (SQLite keeps an autonumber key's rows in key order).
            QStringList expected;
            for (const QStringList& row : exported) {
                QCOMPARE(row.size(), types.size());
                QStringList values;
                for (qsizetype i = 0; i < row.size(); ++i)
                    values.append(toPrintedPrecision(row[i], types[i]));
                expected.append(values.join(u" | "_s));
            }
            QStringList obtained;
            for (const QVariantList& row : readCount) {
                QCOMPARE(row.size(), types.size());
                QStringList values;
                for (qsizetype i = 0; i < row.size(); ++i)
                    values.append(toPrintedPrecision(asExported(row[i], types[i]), types[i]));
                obtained.append(values.join(u" | "_s));
            }
            expected.sort();
            obtained.sort();
            for (qsizetype r = 0; r < tally; ++r)
                QVERIFY2(obtained[r] == expected[r],
                         qPrintable(table + u"\nbase de datos: "_s + obtained[r].left(300)
                                    + u"\nmdb-export:     "_s + expected[r].left(300)));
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
        ConnectionParams target = base->params();
        if (backend == Backend::SQLite) {
            // No database file yet: the import makes it.
            QFile::remove(target.file);
            target.file = base->folder() + u"/PELUQUERIA.db"_s;
        }
        const QProcessEnvironment env = workstation(target);

        const ProgramOutput first = runProgram(program(), {u"--importar-access"_s, nwind()}, env);
        QVERIFY2(first.state == 0, qPrintable(first.text + first.errors));
        QVERIFY2(first.text.contains(u"Total: 9 tablas, 4032 filas leídas, 4032 escritas\n"_s),
                 qPrintable(first.text));
        compareWithFile(nwind(), target, first.text);
        {
            // Keys, indexes and the autonumber's next number came along.
            Connection c;
            c.open(target);
            bool duplicated = false;
            try {
                c.execute(u"insert into [Shippers] ([ShipperID], [CompanyName]) values (1, 'Otra')"_s);
            } catch (const DbError&) {
                duplicated = true;
            }
            QVERIFY2(duplicated, "the primary key of Shippers was not carried");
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

        // Once more, without --reemplazar: Northwind is no shop, so its tables
        // would go beside the shop's, where they already are: refused, nothing touched.
        const QByteArray original = fingerprint(target);
        const ProgramOutput secondOne = runProgram(program(), {u"--importar-access"_s, nwind()}, env);
        QCOMPARE(secondOne.state, 1);
        QVERIFY2(secondOne.errors.contains(
                     u"tabla «Order Details»: la tienda ya tiene una tabla con ese nombre"_s),
                 qPrintable(secondOne.errors));
        QVERIFY(secondOne.errors.contains(u"--reemplazar"_s));
        QCOMPARE(fingerprint(target), original);

        // With --reemplazar the file's tables take the database's place again
        // (a table that is not in the file goes); SQLite keeps the old file.
        {
            Connection c;
            c.open(target);
            c.execute(u"create table [Sobra] ([n] long)"_s);
            c.execute(u"insert into [Sobra] ([n]) values (1)"_s);
            c.execute(u"delete from [Orders] where [OrderID] = 10330"_s);
        }
        const ProgramOutput third
            = runProgram(program(), {u"--importar-access"_s, nwind(), u"--reemplazar"_s}, env);
        QVERIFY2(third.state == 0, qPrintable(third.text + third.errors));
        {
            Connection c;
            c.open(target);
            QVERIFY(!c.tableExists(u"Sobra"_s));
            QCOMPARE(c.countRows(u"select * from [Orders]"_s), 830);
        }
        if (backend == Backend::SQLite) {
            const QString replaced = base->folder() + u"/PELUQUERIA.reemplazada-1.db"_s;
            QVERIFY2(third.text.contains(replaced), qPrintable(third.text));
            ConnectionParams copy = target;
            copy.file = replaced;
            Connection c;
            c.open(copy);
            QVERIFY(c.tableExists(u"Sobra"_s));
        }
    }

    // A file that is not a shop of the suite leaves a shop the program
    // starts on: beside the shop there is (its data kept), or beside an empty
    // shop when it replaces; a table named like one of the shop's is refused.
    void nonShopFile_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("testCase");
        for (const Backend b : {Backend::SQLite, Backend::PostgreSQL}) {
            for (const QString& testCase : {u"junto"_s, u"reemplazando"_s, u"choque"_s})
                QTest::newRow(qPrintable(TestBackends::name(b) + u'-' + testCase)) << b << testCase;
        }
    }
    void nonShopFile()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(QString, testCase);
        auto base = TestDatabase::create(backend);
        {
            Connection c;
            c.open(base->params());
            loadBaseShop(c);
            c.execute(u"update opciones set nombre = 'Peluquería Ana'"_s);
            if (testCase == u"choque"_s)
                c.execute(u"create table [Shippers] ([n] long)"_s);
        }
        const QProcessEnvironment env = workstation(base->params());
        const QByteArray original = fingerprint(base->params());
        QStringList arguments = {u"--importar-access"_s, nwind()};
        if (testCase == u"reemplazando"_s)
            arguments.append(u"--reemplazar"_s);
        const ProgramOutput s = runProgram(program(), arguments, env);
        if (testCase == u"choque"_s) {
            QCOMPARE(s.state, 1);
            QVERIFY2(s.errors.contains(u"tabla «Shippers»: la tienda ya tiene una tabla con ese nombre"_s),
                     qPrintable(s.errors));
            QVERIFY2(s.errors.contains(u"La base de datos de la tienda no ha cambiado."_s),
                     qPrintable(s.errors));
            QCOMPARE(fingerprint(base->params()), original);
            return;
        }
        QVERIFY2(s.state == 0, qPrintable(s.text + s.errors));
        QVERIFY2(s.text.contains(u"sus tablas se han puesto junto a las de la tienda"_s), qPrintable(s.text));
        {
            Connection c;
            c.open(base->params());
            QCOMPARE(c.countRows(u"select * from [Orders]"_s), 830);
            QCOMPARE(c.query(u"select nombre from opciones"_s).row(0).value(0).toString(),
                     testCase == u"junto"_s ? u"Peluquería Ana"_s : QString());
        }
        const ProgramOutput check = runProgram(program(), {u"--check"_s}, env);
        QVERIFY2(check.state == 0, qPrintable(check.text + check.errors));
        QVERIFY2(check.text.contains(u"Base de datos: se abre"_s), qPrintable(check.text));
        QVERIFY2(check.text.contains(u"ninguno"_s), qPrintable(check.text));
    }

    // Files that cannot be imported: a clear message naming the file (and
    // the table, where one is at fault), and the shop database as it was,
    // even with --reemplazar.
    void failures_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("testCase");
        QTest::addColumn<QString>("message");
        const QList<std::pair<QString, QString>> cases = {
            {u"no-jet"_s, u"«roto.mdb» no es una base de datos de Access"_s},
            {u"cortado"_s, u"«roto.mdb» está incompleto o dañado"_s},
            {u"paginas-perdidas"_s, u"«roto.mdb» está dañado"_s},
            {u"version-desconocida"_s, u"«roto.mdb» es de una versión de Access que no se puede leer"_s},
            {u"cadena-en-bucle"_s, u"«roto.mdb», tabla «Categories»: está dañado en la columna «Picture»"_s},
            {u"cadena-fuera"_s, u"«roto.mdb», tabla «Categories»: está dañado en la columna «Picture»"_s},
            {u"propiedades-en-bucle"_s, u"«roto.mdb» está dañado en su lista de objetos"_s},
            {u"catalogo-a-cero"_s, u"«roto.mdb» está dañado"_s},
        };
        for (const Backend b : {Backend::SQLite, Backend::PostgreSQL}) {
            for (const auto& [testCase, message] : cases)
                QTest::newRow(qPrintable(TestBackends::name(b) + u'-' + testCase))
                    << b << testCase << message;
        }
    }
    void failures()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(QString, testCase);
        QFETCH(QString, message);
        auto base = TestDatabase::create(backend);
        {
            Connection c;
            c.open(base->params());
            c.execute(u"create table [Clientes] ([Nombre] text(20))"_s);
            c.execute(u"insert into [Clientes] ([Nombre]) values ('Ana')"_s);
        }
        const QByteArray original = fingerprint(base->params());

        const QString broken = base->folder() + u"/roto.mdb"_s;
        if (testCase == u"no-jet"_s) {
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Nombre;Telefono\nAna;600000000\n");
        } else {
            QVERIFY(QFile::copy(nwind(), broken));
            QFile f(broken);
            QVERIFY(f.setPermissions(f.permissions() | QFileDevice::WriteOwner));
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (testCase == u"cortado"_s)
                QVERIFY(f.resize(1500000)); // ends inside a page
            else if (testCase == u"paginas-perdidas"_s)
                QVERIFY(f.resize(732 * 2048)); // whole pages, the last tables' gone
            else if (testCase == u"version-desconocida"_s)
                QVERIFY(f.seek(0x14) && f.write("\x09", 1) == 1);
            f.close();
            QFile source(nwind());
            QVERIFY(source.open(QIODevice::ReadOnly));
            QByteArray bytes = source.readAll();
            const auto itself = [](quint32 page, int row) { return page << 8 | quint32(row); };
            if (testCase == u"cadena-en-bucle"_s)
                repointChains(bytes, 25, 40, itself);
            else if (testCase == u"propiedades-en-bucle"_s)
                repointChains(bytes, 1, bytes.size() / kPage, itself);
            else if (testCase == u"cadena-fuera"_s)
                repointChains(bytes, 25, 40, [](quint32, int row) { return 0xffffff00u | quint32(row); });
            else if (testCase == u"catalogo-a-cero"_s)
                bytes.replace(713 * kPage, kPage, QByteArray(kPage, '\0')); // four tables' entries
            if (testCase == u"cadena-en-bucle"_s || testCase == u"cadena-fuera"_s
                || testCase == u"propiedades-en-bucle"_s || testCase == u"catalogo-a-cero"_s)
                QVERIFY(writeFile(broken, bytes));
        }
        // A link planted where the import used to make its working folder,
        // to a folder that must not lose its contents.
        const QString victim = base->folder() + u"/ajena"_s;
        QVERIFY(QDir().mkpath(victim) && writeFile(victim + u"/importante.txt"_s, "no borrar"));
        if (backend == Backend::SQLite)
            QVERIFY(QFile::link(
                victim, base->folder() + u"/.importacion-"_s + QFileInfo(base->params().file).fileName()));

        // Under a memory limit: a damaged chain must not make the import grow.
        // AddressSanitizer reserves far more address space than any such
        // limit, so its build runs the import without one.
        QStringList limited {program(), u"--importar-access"_s, broken, u"--reemplazar"_s};
        if (!kAddressSanitizer)
            limited = QStringList {u"--as=2000000000"_s, u"--"_s} + limited;
        const ProgramOutput s = runProgram(kAddressSanitizer ? limited.takeFirst() : u"prlimit"_s, limited,
                                           workstation(base->params()));
        QCOMPARE(s.state, 1);
        QVERIFY2(s.errors.contains(message), qPrintable(s.errors));
        QVERIFY2(s.errors.contains(u"La base de datos de la tienda no ha cambiado."_s), qPrintable(s.errors));
        // mdbtools' own warnings and dumps stay off the screen (the log's line
        // for the technician names what it said).
        for (const QString& line : QString(s.text + s.errors).split(u'\n')) {
            if (!line.startsWith(u"portalyx.import:"_s))
                QVERIFY2(!line.contains(u"warning"_s, Qt::CaseInsensitive) && !line.contains(u"offset"_s),
                         qPrintable(s.text + s.errors));
        }
        QCOMPARE(fingerprint(base->params()), original);
        QVERIFY(QFile::exists(victim + u"/importante.txt"_s));
        if (backend == Backend::SQLite)
            QCOMPARE(QDir(base->folder())
                         .entryList({u".importacion*"_s}, QDir::AllEntries | QDir::Hidden | QDir::System),
                     QStringList {u".importacion-"_s + QFileInfo(base->params().file).fileName()});
    }

    // Names in the file that would end their quotes early, or start a
    // comment or a second statement, come across as names, whole; nothing
    // else of the shop is touched, and the folder behind a planted link keeps
    // its contents.
    void hostileNames_data() { TestBackends::addColumnAndRows(); }
    void hostileNames()
    {
        PORTALYX_FETCH_BACKEND(backend);
        auto base = TestDatabase::create(backend);
        {
            Connection c;
            c.open(base->params());
            c.execute(u"create table [Sobra] ([Nombre] text(20))"_s);
            c.execute(u"insert into [Sobra] ([Nombre]) values ('Ana')"_s);
        }
        QFile source(nwind());
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        rename(bytes, "QuantityPerUnit", kHostileColumn);
        rename(bytes, "TitleOfCourtesy", kHostileColumn2);
        rename(bytes, "Shippers", kHostileTable);
        const QString file = base->folder() + u"/hostil.mdb"_s;
        QVERIFY(writeFile(file, bytes));
        const QString victim = base->folder() + u"/ajena"_s;
        QVERIFY(QDir().mkpath(victim) && writeFile(victim + u"/importante.txt"_s, "no borrar"));
        const QString planted
            = base->folder() + u"/.importacion-"_s + QFileInfo(base->params().file).fileName();
        if (backend == Backend::SQLite)
            QVERIFY(QFile::link(victim, planted));

        const ProgramOutput s = runProgram(program(), {u"--importar-access"_s, file, u"--reemplazar"_s},
                                           workstation(base->params()));
        QVERIFY2(s.state == 0, qPrintable(s.text + s.errors));
        QVERIFY2(s.text.contains(u"Total: 9 tablas, 4032 filas leídas, 4032 escritas\n"_s),
                 qPrintable(s.text));
        QVERIFY(QFile::exists(victim + u"/importante.txt"_s));
        if (backend == Backend::SQLite)
            QVERIFY(QFileInfo(planted).isSymLink());

        Connection c;
        c.open(base->params());
        const QueryResult tables = backend == Backend::SQLite
            ? c.query(u"select name from sqlite_master where type = 'table' and name not like 'sqlite%'"_s)
            : c.query(u"select relname from pg_class where relnamespace = current_schema()::regnamespace"
                      u" and relkind = 'r'"_s);
        QStringList names;
        for (qsizetype i = 0; i < tables.rowCount(); ++i)
            names.append(tables.row(i).value(0).toString());
        // The file's tables beside those of the empty shop made first; the shop's
        // own table was replaced, and no name made a table of its own.
        QStringList expected = {u"Categories"_s,
                                u"Customers"_s,
                                u"Employees"_s,
                                u"Order Details"_s,
                                u"Orders"_s,
                                u"Products"_s,
                                QString::fromLatin1(kHostileTable),
                                u"Suppliers"_s,
                                u"Umsätze"_s,
                                u"opciones"_s};
        for (const QString& name : expected)
            QVERIFY2(names.contains(nameInDatabase(name, backend)), qPrintable(name));
        QVERIFY(!names.contains(u"Sobra"_s, Qt::CaseInsensitive));
        QVERIFY(!names.contains(u"x"_s, Qt::CaseInsensitive));
        QCOMPARE(c.countRows(u"select * from "_s + SqlNames::bracketed(QString::fromLatin1(kHostileTable))),
                 3);
        QVERIFY(c.columnInfo(u"Employees"_s, QString::fromLatin1(kHostileColumn2)).has_value());

        // The renamed column holds what the file's column holds, row by row.
        QStringList inShop;
        const QueryResult products
            = c.query(u"select [ProductID], "_s + SqlNames::bracketed(QString::fromLatin1(kHostileColumn))
                      + u" from [Products]"_s);
        for (qsizetype i = 0; i < products.rowCount(); ++i)
            inShop.append(products.row(i).value(0).toString() + u'=' + products.row(i).value(1).toString());
        QStringList inFile;
        for (const QStringList& row : rowsExported(nwind(), u"Products"_s))
            inFile.append(row.value(0) + u'=' + row.value(4));
        inShop.sort();
        inFile.sort();
        QCOMPARE(inShop.size(), 77);
        QCOMPARE(inShop, inFile);
    }

    void withoutShop()
    {
        // No data source "Quorvex" and no shop yet: the embedded shop is made
        // in the data folder, as --nueva-tienda makes it, and takes the file's tables.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString empty = m_dir.filePath(u"sin-tienda"_s);
        const QString data = m_dir.filePath(u"sin-tienda-datos"_s);
        OdbcDataSources::writeDriverRegistry(empty); // the drivers, no data source
        env.insert(u"ODBCSYSINI"_s, empty);
        env.insert(u"ODBCINI"_s, empty + u"/user-odbc.ini"_s);
        const QString installation = m_dir.filePath(u"sin-tienda.ini"_s);
        QFile ini(installation);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Carpetas]\nDatos=" + data.toUtf8() + "\n");
        ini.close();
        env.insert(u"PORTALYX_INSTALACION"_s, installation);

        const ProgramOutput s = runProgram(program(), {u"--importar-access"_s, nwind()}, env);
        QVERIFY2(s.state == 0, qPrintable(s.text + s.errors));
        QVERIFY2(s.text.contains(u"Base de datos de la tienda creada: "_s), qPrintable(s.text));
        ConnectionParams target;
        target.backend = Backend::SQLite;
        target.file = data + u"/PELUQUERIA.db"_s;
        QVERIFY(QFile::exists(target.file));
        compareWithFile(nwind(), target, s.text);

        const ProgramOutput withoutFile = runProgram(program(), {u"--importar-access"_s}, env);
        QCOMPARE(withoutFile.state, 2);
    }
};

QTEST_GUILESS_MAIN(TestAccessImport)
#include "tst_accessimport.moc"
