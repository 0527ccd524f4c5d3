#include "db/OdbcDataSources.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Every scenario works on one relocated registry (ODBCSYSINI/ODBCINI point
// into a temporary folder before the first ODBC call of the process), so the
// machine's own data sources are never read or touched.
class TestOdbcDataSources : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_registry;

    QByteArray systemIni() const
    {
        QFile f(m_registry + u"/odbc.ini"_s);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QList<QPair<QString, QString>> quorvex(const QString& dbq)
    {
        return {{u"DSN"_s, u"Quorvex"_s},
                {u"Description"_s, u"Conexión Programa Bratlon"_s},
                {u"DBQ"_s, dbq},
                {u"UID"_s, u"Admin"_s},
                {u"PWD"_s, u"cl@ve;#1"_s}};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_registry = m_dir.filePath(u"odbc"_s);
        OdbcDataSources::relocateRegistry(m_registry);
        QVERIFY(QFile::exists(m_registry + u"/odbcinst.ini"_s));
    }

    void configureAndReadBack()
    {
        const QString first = m_dir.filePath(u"PELUQUERIA.db"_s);
        QVERIFY(OdbcDataSources::configureDataSource(OdbcDataSources::ConfigSystemDsn, u"SQLite3"_s,
                                                     quorvex(first)));
        // Written into the relocated system file, non-ASCII text as UTF-8.
        QVERIFY(systemIni().contains("[Quorvex]"));
        QVERIFY(systemIni().contains("Conexi\xC3\xB3n Programa Bratlon"));

        auto attributes = OdbcDataSources::readDataSource(u"Quorvex"_s);
        QVERIFY(attributes);
        QCOMPARE(attributes->value(u"driver"_s), u"SQLite3"_s);
        QCOMPARE(attributes->value(u"description"_s), u"Conexión Programa Bratlon"_s);
        QCOMPARE(OdbcDataSources::attributeValue(*attributes, {u"DBQ"_s, u"Database"_s}), first);
        QCOMPARE(OdbcDataSources::attributeValue(*attributes, {u"uid"_s}), u"Admin"_s);
        QCOMPARE(OdbcDataSources::attributeValue(*attributes, {u"PWD"_s}), u"cl@ve;#1"_s);
        QVERIFY(!attributes->contains(u"dsn"_s)); // the name is the section, not an attribute

        // Reconfiguring changes the given attributes and keeps the others.
        const QString second = m_dir.filePath(u"KMO.db"_s);
        QVERIFY(OdbcDataSources::configureDataSource(5, u"SQLite3"_s,
                                                     {{u"DSN"_s, u"Quorvex"_s}, {u"DBQ"_s, second}}));
        attributes = OdbcDataSources::readDataSource(u"quorvex"_s);
        QVERIFY(attributes);
        QCOMPARE(OdbcDataSources::attributeValue(*attributes, {u"DBQ"_s}), second);
        QCOMPARE(OdbcDataSources::attributeValue(*attributes, {u"UID"_s}), u"Admin"_s);
        QCOMPARE(systemIni().count("[Quorvex]"), 1);

        QVERIFY(OdbcDataSources::configureDataSource(OdbcDataSources::RemoveSystemDsn, u"SQLite3"_s,
                                                     {{u"DSN"_s, u"Quorvex"_s}}));
        QVERIFY(!OdbcDataSources::readDataSource(u"Quorvex"_s));
    }

    void userSourceComesFirst()
    {
        QVERIFY(OdbcDataSources::configureDataSource(
            OdbcDataSources::AddSystemDsn, u"SQLite3"_s,
            {{u"DSN"_s, u"Ambos"_s}, {u"Database"_s, u"/sistema.db"_s}}));
        QVERIFY(OdbcDataSources::configureDataSource(
            OdbcDataSources::AddUserDsn, u"PostgreSQL"_s,
            {{u"DSN"_s, u"Ambos"_s}, {u"Servername"_s, u"127.0.0.1"_s}}));
        // The user's file may hold a password: it is the user's alone, even
        // when it was there before with wider permissions.
        const auto privateToOwner = [](const QFile& file) {
            const QFileDevice::Permissions p = file.permissions();
            return p.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                && !(p
                     & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                        | QFileDevice::WriteOther));
        };
        QFile userFile(m_registry + u"/user-odbc.ini"_s);
        QVERIFY(userFile.exists());
        QVERIFY(privateToOwner(userFile));
        QVERIFY(userFile.setPermissions(userFile.permissions() | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther));
        QVERIFY(OdbcDataSources::configureDataSource(OdbcDataSources::ConfigUserDsn, u"PostgreSQL"_s,
                                                     {{u"DSN"_s, u"Ambos"_s}, {u"Password"_s, u"x"_s}}));
        QVERIFY(privateToOwner(userFile));
        const auto attributes = OdbcDataSources::readDataSource(u"Ambos"_s);
        QVERIFY(attributes);
        QCOMPARE(attributes->value(u"driver"_s), u"PostgreSQL"_s);
        QCOMPARE(attributes->value(u"servername"_s), u"127.0.0.1"_s);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("unregistered driver")
            << 5 << u"Microsoft Access Driver (*.mdb)"_s << u"DBQ"_s << u"x"_s;
        QTest::newRow("line break in a value") << 5 << u"SQLite3"_s << u"DBQ"_s << u"x\n[Otro]\nDriver=y"_s;
        QTest::newRow("line break in a name") << 5 << u"SQLite3"_s << u"A\nB"_s << u"x"_s;
        QTest::newRow("unknown request") << 9 << u"SQLite3"_s << u"DBQ"_s << u"x"_s;
    }

    void refusals()
    {
        QFETCH(int, request);
        QFETCH(QString, driver);
        QFETCH(QString, name);
        QFETCH(QString, value);
        const QByteArray before = systemIni();
        QVERIFY(!OdbcDataSources::configureDataSource(request, driver,
                                                      {{u"DSN"_s, u"Rechazado"_s}, {name, value}}));
        QVERIFY(!OdbcDataSources::readDataSource(u"Rechazado"_s));
        QCOMPARE(systemIni(), before);
        // Without a valid name nothing is written either.
        QVERIFY(!OdbcDataSources::configureDataSource(5, u"SQLite3"_s, {{u"DBQ"_s, u"x"_s}}));
        QVERIFY(!OdbcDataSources::configureDataSource(5, u"SQLite3"_s, {{u"DSN"_s, u"Mal[nombre]"_s}}));
        QCOMPARE(systemIni(), before);
    }

    // Values unixODBC cannot keep as they are: refused before anything is
    // written. A line of exactly the length unixODBC reads is kept whole.
    void valuesTheFileCannotHold_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("writable");
        const int room = 999 - int(qstrlen("Database="));
        QTest::newRow("longest line") << QString(room, u'a') << true;
        QTest::newRow("one byte more") << QString(room + 1, u'a') << false;
        QTest::newRow("longer, then a section") << QString(990, u'a') + u"[Evil]"_s << false;
        QTest::newRow("two-byte letters past the line") << QString(room / 2, u'ñ') + u"ññ"_s << false;
        QTest::newRow("leading space") << u" /tienda.db"_s << false;
        QTest::newRow("trailing space") << u"/tienda.db "_s << false;
        QTest::newRow("NUL") << u"/tienda"_s + QChar(u'\0') + u".db"_s << false;
        QTest::newRow("carriage return") << u"/tienda.db\rUID=x"_s << false;
        QTest::newRow("inner spaces and signs") << u"/mi tienda/a;b{c}=d.db"_s << true;
    }

    void valuesTheFileCannotHold()
    {
        QFETCH(QString, value);
        QFETCH(bool, writable);
        const QString reason = OdbcDataSources::unwritableReason(u"Database"_s, value);
        QCOMPARE(reason.isEmpty(), writable);
        if (!writable)
            QVERIFY2(reason.startsWith(u"El valor de «Database» no se puede guardar"_s), qPrintable(reason));
        const QByteArray before = systemIni();
        QCOMPARE(OdbcDataSources::configureDataSource(OdbcDataSources::AddSystemDsn, u"SQLite3"_s,
                                                      {{u"DSN"_s, u"Largo"_s}, {u"Database"_s, value}}),
                 writable);
        if (writable) {
            const auto attributes = OdbcDataSources::readDataSource(u"Largo"_s);
            QVERIFY(attributes);
            QCOMPARE(attributes->value(u"database"_s), value);
            QCOMPARE(attributes->keys(), QStringList({u"database"_s, u"driver"_s}));
            QVERIFY(OdbcDataSources::configureDataSource(OdbcDataSources::RemoveSystemDsn, u"SQLite3"_s,
                                                         {{u"DSN"_s, u"Largo"_s}}));
        } else {
            QCOMPARE(systemIni(), before);
        }
    }

    // A data source is replaced whole: no key of the old driver stays, and
    // when the new entry does not work the old one comes back as it was.
    void replaceWhole()
    {
        const QList<QPair<QString, QString>> sqlite
            = {{u"DSN"_s, u"Entera"_s}, {u"DBQ"_s, u"/a.db"_s}, {u"UID"_s, u"Admin"_s}, {u"PWD"_s, u"x"_s}};
        const QList<QPair<QString, QString>> server
            = {{u"DSN"_s, u"Entera"_s}, {u"Servername"_s, u"db.local"_s}, {u"Database"_s, u"tienda"_s}};
        QVERIFY(OdbcDataSources::replaceDataSource(u"SQLite3"_s, sqlite));
        const QByteArray withSqlite = systemIni();

        bool triedInPlace = false;
        QVERIFY(!OdbcDataSources::replaceDataSource(u"PostgreSQL"_s, server, [&] {
            const auto tried = OdbcDataSources::readDataSource(u"Entera"_s);
            triedInPlace
                = tried && tried->value(u"servername"_s) == u"db.local"_s && !tried->contains(u"dbq"_s);
            return false;
        }));
        QVERIFY(triedInPlace);
        QCOMPARE(systemIni(), withSqlite);
        QCOMPARE(OdbcDataSources::readDataSource(u"Entera"_s)->value(u"pwd"_s), u"x"_s);

        QVERIFY(OdbcDataSources::replaceDataSource(u"PostgreSQL"_s, server, [] { return true; }));
        const auto attributes = OdbcDataSources::readDataSource(u"Entera"_s);
        QVERIFY(attributes);
        QCOMPARE(attributes->keys(), QStringList({u"database"_s, u"driver"_s, u"servername"_s}));
        QCOMPARE(attributes->value(u"driver"_s), u"PostgreSQL"_s);
        QVERIFY(OdbcDataSources::configureDataSource(OdbcDataSources::RemoveSystemDsn, u"SQLite3"_s,
                                                     {{u"DSN"_s, u"Entera"_s}}));
    }

    // The user's file is where unixODBC itself looks: ODBCINI, or the home
    // folder of the account, whatever $HOME says.
    void userFileAsUnixOdbcFindsIt()
    {
        const QByteArray relocated = qgetenv("ODBCINI");
        const QByteArray home = qgetenv("HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("ODBCINI", relocated);
            qputenv("HOME", home);
        });
        QCOMPARE(OdbcDataSources::dataSourceFile(false), QString::fromLocal8Bit(relocated));
        QCOMPARE(OdbcDataSources::dataSourceFile(true), m_registry + u"/odbc.ini"_s);

        qunsetenv("ODBCINI");
        qputenv("HOME", QFile::encodeName(m_dir.filePath(u"otra-casa"_s)));
        QProcess odbcinst;
        odbcinst.start(u"odbcinst"_s, {u"-j"_s});
        QVERIFY(odbcinst.waitForFinished(10000));
        static const QRegularExpression userLine(u"USER DATA SOURCES\\.*: (.*)"_s);
        const auto match = userLine.match(QString::fromLocal8Bit(odbcinst.readAllStandardOutput()));
        QVERIFY(match.hasMatch());
        const QString unixOdbcFile = match.captured(1).trimmed();
        QVERIFY2(!unixOdbcFile.startsWith(m_dir.path()), qPrintable(unixOdbcFile));
        QCOMPARE(OdbcDataSources::dataSourceFile(false), unixOdbcFile);
    }

    void missingSourceReadsAsNothing()
    {
        QVERIFY(!OdbcDataSources::readDataSource(u"NoExiste"_s));
        QVERIFY(!OdbcDataSources::readDataSource(QString()));
    }

    void connectionStringDsn_data()
    {
        QTest::addColumn<QString>("connectionString");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dsn item") << u"dsn=Tovrik"_s << u"Tovrik"_s;
        QTest::newRow("upper case, spaces, semicolon") << u" DSN = Tovrik ;"_s << u"Tovrik"_s;
        QTest::newRow("braced name") << u"dsn={Mi origen}"_s << u"Mi origen"_s;
        QTest::newRow("more items") << u"dsn=Bratlon;uid=Admin;pwd=x"_s << u"Bratlon;uid=Admin;pwd=x"_s;
        QTest::newRow("plain name") << u"Tovrik"_s << u"Tovrik"_s;
        QTest::newRow("driver string")
            << u"DSN=a;DRIVER={SQLite3};Database=/x.db"_s << u"DSN=a;DRIVER={SQLite3};Database=/x.db"_s;
        QTest::newRow("other first item") << u"uid=Admin;dsn=Tovrik"_s << u"uid=Admin;dsn=Tovrik"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void connectionStringDsn()
    {
        QFETCH(QString, connectionString);
        QFETCH(QString, expected);
        QCOMPARE(OdbcDataSources::connectionStringDsn(connectionString), expected);
    }

    // The registry written here is the one the driver manager itself uses.
    void qodbcOpensSourceThroughRegistry()
    {
        if (!QSqlDatabase::isDriverAvailable(u"QODBC"_s)) {
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL("Qt's ODBC driver is not installed");
            QSKIP("Qt's ODBC driver is not installed");
        }
        const QString file = m_dir.filePath(u"informes.db"_s);
        QVERIFY(OdbcDataSources::configureDataSource(OdbcDataSources::AddSystemDsn, u"SQLite3"_s,
                                                     {{u"DSN"_s, u"Tovrik"_s}, {u"Database"_s, file}}));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, u"tovrik"_s);
            db.setDatabaseName(OdbcDataSources::connectionStringDsn(u"dsn=Tovrik"_s));
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            QVERIFY2(q.exec(u"create table listadostemporal (list1 text, list2 text)"_s),
                     qPrintable(q.lastError().text()));
            QVERIFY(q.prepare(u"insert into listadostemporal values (?, ?)"_s));
            q.addBindValue(u"EQUIPO-1"_s);
            q.addBindValue(u"TERMINAL-1"_s);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(u"tovrik"_s);
        // The row landed in the file the data source names.
        {
            QSqlDatabase native = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"native"_s);
            native.setDatabaseName(file);
            QVERIFY(native.open());
            QSqlQuery q(u"select list1, list2 from listadostemporal"_s, native);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), u"EQUIPO-1"_s);
            QCOMPARE(q.value(1).toString(), u"TERMINAL-1"_s);
            native.close();
        }
        QSqlDatabase::removeDatabase(u"native"_s);
    }
};

QTEST_GUILESS_MAIN(TestOdbcDataSources)
#include "tst_odbcdatasources.moc"
