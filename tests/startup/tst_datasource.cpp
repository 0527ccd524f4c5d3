#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "common/LocalFileNames.h"
#include "common/MessageService.h"
#include "common/ProgramPaths.h"
#include "common/RunState.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/OdbcDataSources.h"
#include "OdbcClient.h"
#include "platform/fake/FakePlatform.h"
#include "startup/DataSource.h"
#include "startup/EnviarIdentidadListados.h"
#include "startup/NewShop.h"
#include "startup/Startup.h"
#include "TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <filesystem>
#include <odbcinst.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Records the message boxes instead of showing them.
class RecordingMessages : public MessageService
{
public:
    struct Shown
    {
        QString title;
        QString text;
        MessageButtons buttons;
    };
    MessageAnswer show(const QString& title, const QString& text, MessageIcon,
                       MessageButtons buttons) override
    {
        shown.append({title, text, buttons});
        return MessageAnswer::Ok;
    }
    QList<Shown> shown;
};

const QString kSecret = u"Secreto-9xQ"_s;

void removeDataSource(const QString& name)
{
    OdbcDataSources::configureDataSource(OdbcDataSources::RemoveSystemDsn, u"SQLite3"_s, {{u"DSN"_s, name}});
    QVERIFY(!OdbcDataSources::readDataSource(name));
}

// Replaces the data source `name` by one with exactly these attributes.
void writeDataSource(const QString& name, const QString& driver, QList<QPair<QString, QString>> attributes)
{
    removeDataSource(name);
    attributes.prepend({u"DSN"_s, name});
    QVERIFY(OdbcDataSources::configureDataSource(OdbcDataSources::AddSystemDsn, driver, attributes));
}

void writeQuorvexToPostgres(const ConnectionParams& server, int port, const QString& password)
{
    writeDataSource(u"Quorvex"_s, u"PostgreSQL"_s,
                    {{u"Servername"_s, server.host},
                     {u"Port"_s, QString::number(port)},
                     {u"Database"_s, server.database},
                     {u"Username"_s, server.user},
                     {u"Password"_s, password}});
}

void createEmptyFile(const QString& path)
{
    QFile file(path); // an empty file is an empty SQLite database
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A shop's database: it has the shop's settings table.
void createShopFile(const QString& path)
{
    createEmptyFile(path);
    ConnectionParams params;
    params.file = path;
    Connection connection;
    connection.open(params);
    connection.execute(u"create table opciones (nombre text(50))"_s);
}

// The keys of a section of an ini file, in file order.
QStringList sectionKeys(const QString& iniFile, const QString& section)
{
    QFile file(iniFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList keys;
    bool inside = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            inside = line == u'[' + section + u']';
        else if (inside && line.contains(u'='))
            keys.append(line.section(u'=', 0, 0).trimmed());
    }
    return keys;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the data source "Quorvex" with these "key=value" lines, byte for
// byte (a value may hold bytes that are not UTF-8), through the installer's
// own calls, which also drop what unixODBC keeps of the file.
void writeRawQuorvex(const QByteArray& lines)
{
    removeDataSource(u"Quorvex"_s);
    UWORD previous = ODBC_BOTH_DSN;
    SQLGetConfigMode(&previous);
    SQLSetConfigMode(ODBC_SYSTEM_DSN);
    for (const QByteArray& line : lines.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            QVERIFY(SQLWritePrivateProfileString("Quorvex", line.left(equals).constData(),
                                                 line.mid(equals + 1).constData(), "odbc.ini"));
    }
    SQLSetConfigMode(previous);
}

enum class Failure
{
    MissingEntry,
    MissingFile,
    UnknownDriver,
    RefusedPort,
    WrongPassword,
};

} // namespace

Q_DECLARE_METATYPE(Failure)

class TestDataSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void textoDesdeCodigos_data();
    void textoDesdeCodigos();
    void connectThroughDataSource_data();
    void connectThroughDataSource();
    void wrongEntryIsRepaired();
    void newShopWhenNone_data();
    void newShopWhenNone();
    void serverSourceIsKept();
    void entryNamingDatabaseIsKept_data();
    void entryNamingDatabaseIsKept();
    void connectFailures_data();
    void connectFailures();
    void failedConfigurationShowsMessage();
    void undecodablePasswordCode_data();
    void undecodablePasswordCode();
    void baseDatosCorrecta_data();
    void baseDatosCorrecta();
    void databaseCheckNeedsOpenConnection();
    void reportingRowAfterTwoStarts();
    void missingReportingSource();

private:
    QTemporaryDir m_registry;
    QTemporaryDir m_program;
    FakePlatform m_fake;
};

void TestDataSource::initTestCase()
{
    // unixODBC reads ODBCSYSINI/ODBCINI once: relocate before any ODBC call.
    QVERIFY(m_registry.isValid());
    OdbcDataSources::relocateRegistry(m_registry.path());
}

void TestDataSource::init()
{
    QVERIFY(m_program.isValid());
    m_fake.product.folder = m_program.path();
}

void TestDataSource::textoDesdeCodigos_data()
{
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("text");
    const QString codes39 = u"082117118107055035084122109052081100119"_s;
    QTest::newRow("39 digits") << codes39 << u"Ruvk7#Tzm4Qdw"_s;
    QTest::newRow("40 digits") << codes39 + u"6"_s << u"Ruvk7#Tzm4Qdw"_s;
    QTest::newRow("41 digits") << codes39 + u"65"_s << u"Ruvk7#Tzm4QdwA"_s;
    QTest::newRow("code page 1252") << u"128241209"_s << u"€ñÑ"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestDataSource::textoDesdeCodigos()
{
    QFETCH(QString, codes);
    QFETCH(QString, text);
    QCOMPARE(TextoDesdeCodigos(codes), text);
}

void TestDataSource::connectThroughDataSource_data()
{
    TestBackends::addColumnAndRows();
}

void TestDataSource::connectThroughDataSource()
{
    PORTALYX_FETCH_BACKEND(backend);
    Platform platform = m_fake.platform();
    RecordingMessages messages;
    std::unique_ptr<TestDatabase> server;
    const ProgramType type = ProgramType::Peluqueria;
    if (backend == Backend::SQLite) {
        createEmptyFile(m_program.filePath(u"PELUQUERIA.db"_s));
        QVERIFY(QFile::setPermissions(m_registry.filePath(u"odbc.ini"_s),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        ConfigurarOrigenDatos(type, platform, InstallationSettings(), messages);
        QVERIFY(messages.shown.isEmpty());
        // The attributes in the order the suite writes them, the driver first.
        QCOMPARE(sectionKeys(m_registry.filePath(u"odbc.ini"_s), u"Quorvex"_s),
                 QStringList({u"Driver"_s, u"Description"_s, u"DBQ"_s, u"Database"_s, u"UID"_s, u"PWD"_s}));
        const auto entry = OdbcDataSources::readDataSource(u"Quorvex"_s);
        QVERIFY(entry);
        QCOMPARE(entry->value(u"driver"_s), u"SQLite3"_s);
        QCOMPARE(entry->value(u"description"_s), u"Conexión Programa Bratlon"_s);
        QCOMPARE(entry->value(u"dbq"_s), m_program.filePath(u"PELUQUERIA.db"_s));
        QCOMPARE(entry->value(u"uid"_s), u"Admin"_s);
        QCOMPARE(entry->value(u"pwd"_s), u"Ruvk7#Tzm4Qdw"_s);
        // The file now holds the password: its owner's only.
        QCOMPARE(QFile::permissions(m_registry.filePath(u"odbc.ini"_s)) & 0x0077, QFileDevice::Permissions());
    } else {
        server = TestDatabase::create(backend);
        writeQuorvexToPostgres(server->params(), server->params().port, server->params().password);
    }

    Connection connection;
    OdbcDataConnector connector;
    connector.Connect(type, connection);
    QVERIFY(connection.isOpen());
    QCOMPARE(connection.backend(), backend);
    connection.execute(u"create table prueba (codigo long)"_s);
    QCOMPARE(connection.execute(u"insert into prueba (codigo) values (?)"_s, {7}), 1);
    QCOMPARE(connection.countRows(u"select * from prueba"_s), 1);
    // The server's throwaway database is named after no program type.
    QCOMPARE(BaseDatosCorrecta(connection, type), backend == Backend::SQLite);
    connection.close();

    // Any other program of the suite reaches the same database through the
    // entry, with the system's driver.
    const OdbcClientResult client = queryThroughOdbc(u"Quorvex"_s, u"select codigo from prueba"_s);
    QVERIFY2(client.connected, qPrintable(client.errors));
    QCOMPARE(client.rows, u"7"_s);
}

void TestDataSource::wrongEntryIsRepaired()
{
    Platform platform = m_fake.platform();
    const QString missing = m_program.filePath(u"perdida.db"_s);
    writeDataSource(u"Quorvex"_s, u"SQLite3"_s, {{u"DBQ"_s, missing}});
    // The program folder's file is found whatever the letter case of its name.
    createEmptyFile(m_program.filePath(u"Tallacolor.db"_s));

    Connection connection;
    OdbcDataConnector connector;
    QVERIFY_THROWS_EXCEPTION(DbError, connector.Connect(ProgramType::TallaColor, connection));
    QVERIFY(!connection.isOpen());
    QVERIFY(!QFile::exists(missing));

    RecordingMessages messages;
    ConfigurarOrigenDatos(ProgramType::TallaColor, platform, InstallationSettings(), messages);
    QVERIFY(messages.shown.isEmpty());
    connector.Connect(ProgramType::TallaColor, connection);
    QVERIFY(connection.isOpen());
    QCOMPARE(connection.defaultDatabase(), m_program.filePath(u"Tallacolor"_s));
    QVERIFY(BaseDatosCorrecta(connection, ProgramType::TallaColor));
}

// With no shop database of its own in the data folder, the start makes one
// when the data source is missing, names no database, or names exactly that
// file; a data source naming a database elsewhere is left alone.
void TestDataSource::newShopWhenNone_data()
{
    QTest::addColumn<QString>("dbq"); // "-": no entry; "@": the data folder's own file
    QTest::addColumn<bool>("newOne");
    QTest::newRow("no entry") << u"-"_s << true;
    QTest::newRow("no database named") << QString() << true;
    QTest::newRow("the data folder's own file") << u"@"_s << true;
    QTest::newRow("a file elsewhere") << u"/srv/otra/PELUQUERIA.db"_s << false;
}

void TestDataSource::newShopWhenNone()
{
    QFETCH(QString, dbq);
    QFETCH(bool, newOne);
    QTemporaryDir data;
    m_fake.product.data = data.path() + u"/datos"_s;
    Platform platform = m_fake.platform();
    const QString own = m_fake.product.data + u"/PELUQUERIA.db"_s;
    if (dbq == u"-"_s)
        removeDataSource(u"Quorvex"_s);
    else
        writeDataSource(u"Quorvex"_s, u"SQLite3"_s, {{u"DBQ"_s, dbq == u"@"_s ? own : dbq}});

    QCOMPARE(builtInShopMissing(ProgramType::Peluqueria, platform.product), newOne);
    Connection connection;
    OdbcDataConnector connector;
    RecordingMessages messages;
    const ConnectionResult result = connectWithRepair(connector, connection, ProgramType::Peluqueria,
                                                      platform, InstallationSettings(), messages)
                                        .result;
    if (newOne) {
        QCOMPARE(result, ConnectionResult::AfterRepair);
        QCOMPARE(connection.defaultDatabase(), m_fake.product.data + u"/PELUQUERIA"_s);
        QVERIFY(connection.tableExists(u"opciones"_s));
        QCOMPARE(connection.countRows(u"select pedircontraseña from opciones where pedircontraseña <> 0"_s),
                 1);
        // Made once: the next start finds it, and so does a second user.
        QVERIFY(!builtInShopMissing(ProgramType::Peluqueria, platform.product));
        QVERIFY_THROWS_EXCEPTION(
            Error, createBuiltInShop(ProgramType::Peluqueria, platform, InstallationSettings()));
    } else {
        QVERIFY(!QFile::exists(own));
    }
    m_fake.product.data.clear();
}

// A data source naming a server that cannot be reached is left as it is: the
// start fails with the connection notice instead of pointing the shop at the
// program folder's embedded database (one is there, and would open).
void TestDataSource::serverSourceIsKept()
{
    Platform platform = m_fake.platform();
    createEmptyFile(m_program.filePath(u"PELUQUERIA.db"_s));
    ConnectionParams server;
    server.host = u"127.0.0.1"_s;
    server.database = u"tienda"_s;
    server.user = u"caja"_s;
    writeQuorvexToPostgres(server, 1, kSecret);

    Connection connection;
    OdbcDataConnector connector;
    RecordingMessages messages;
    const ConnectionAttempt attempt = connectWithRepair(connector, connection, ProgramType::Peluqueria,
                                                        platform, InstallationSettings(), messages);
    QCOMPARE(attempt.result, ConnectionResult::Impossible);
    QVERIFY(!connection.isOpen());
    QVERIFY(!attempt.lastError.isEmpty());
    QVERIFY(messages.shown.isEmpty());
    const auto source = OdbcDataSources::readDataSource(u"Quorvex"_s);
    QVERIFY(source.has_value());
    QCOMPARE(OdbcDataSources::attributeValue(*source, {u"Driver"_s}), u"PostgreSQL"_s);
    QCOMPARE(OdbcDataSources::attributeValue(*source, {u"Port"_s}), u"1"_s);
    QVERIFY(OdbcDataSources::attributeValue(*source, {u"DBQ"_s}).isEmpty());
}

// What the repair does with the entries a workstation may have. The program
// folder always holds an old database of the type, which the repair would
// reach: an entry that names any database must stay as it is all the same.
void TestDataSource::entryNamingDatabaseIsKept_data()
{
    QTest::addColumn<QByteArray>("entry"); // "@" stands for the shop's other folder
    QTest::addColumn<QByteArray>("shopFile"); // created there, "" for none; "!" first: an empty file
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("kept");
    const auto direct = int(ConnectionResult::Direct);
    const auto impossible = int(ConnectionResult::Impossible);
    const auto repaired = int(ConnectionResult::AfterRepair);
    QTest::newRow("file on a share out of reach")
        << QByteArray("Driver=SQLite3\nDBQ=@/compartida/PELUQUERIA.db\n") << QByteArray() << impossible
        << true;
    QTest::newRow("path in quotes") << QByteArray("Driver=SQLite3\nDBQ = \"@/mi tienda/PELUQUERIA.db\"\n")
                                    << QByteArray("mi tienda/PELUQUERIA.db") << direct << true;
    QTest::newRow("path in braces") << QByteArray("Driver=SQLite3\nDBQ={@/a;b}}/PELUQUERIA.db}\n")
                                    << QByteArray("a;b}/PELUQUERIA.db") << direct << true;
    QTest::newRow("path not in UTF-8") << QByteArray("Driver=SQLite3\nDBQ=@/Peluquer\xed"
                                                     "a/PELUQUERIA.db\n")
                                       << QByteArray("Peluquer\xed"
                                                     "a/PELUQUERIA.db")
                                       << direct << true;
    QTest::newRow("empty database file") << QByteArray("Driver=SQLite3\nDBQ=@/vacia/PELUQUERIA.db\n")
                                         << QByteArray("!vacia/PELUQUERIA.db") << impossible << true;
    // DBQ for the suite's procedures, Database for the SQLite driver: when
    // they name two files, neither is opened and neither is rewritten.
    QTest::newRow("DBQ and Database disagree")
        << QByteArray("Driver=SQLite3\nDBQ=@/a/PELUQUERIA.db\nDatabase=@/b/PELUQUERIA.db\n")
        << QByteArray("a/PELUQUERIA.db") << impossible << true;
    QTest::newRow("DBQ and Database agree")
        << QByteArray("Driver=SQLite3\nDBQ=@/a/PELUQUERIA.db\nDatabase=@/a//PELUQUERIA.db\n")
        << QByteArray("a/PELUQUERIA.db") << direct << true;
    QTest::newRow("name under Database") << QByteArray("Driver=SQLite3\nDatabase=@/otra/PELUQUERIA.db\n")
                                         << QByteArray() << impossible << true;
    QTest::newRow("driver it cannot open")
        << QByteArray("Driver=Microsoft Access Driver (*.mdb)\nDBQ=C:\\Tienda\\x.mdb\n") << QByteArray()
        << impossible << true;
    QTest::newRow("server driver, no database")
        << QByteArray("Driver=PostgreSQL\nServername=127.0.0.1\nPort=1\n") << QByteArray() << impossible
        << true;
    QTest::newRow("server driver alone")
        << QByteArray("Driver=PostgreSQL Unicode\n") << QByteArray() << impossible << true;
    QTest::newRow("server under another driver")
        << QByteArray("Driver=SQLite3\nServer=tienda.local\n") << QByteArray() << impossible << true;
    QTest::newRow("no database named")
        << QByteArray("Driver=SQLite3\nDBQ = \"\"\nUID=Admin\n") << QByteArray() << repaired << false;
    QTest::newRow("no entry") << QByteArray() << QByteArray() << repaired << false;
}

void TestDataSource::entryNamingDatabaseIsKept()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, shopFile);
    QFETCH(int, result);
    QFETCH(bool, kept);
    QTemporaryDir shop;
    const QByteArray shopFolder = QFile::encodeName(shop.path());
    // QTemporaryDir cannot name what is not UTF-8 in it.
    const auto removeShop = qScopeGuard([&] { std::filesystem::remove_all(shopFolder.toStdString()); });
    const QString odbcIni = m_registry.filePath(u"odbc.ini"_s);
    if (entry.isEmpty())
        removeDataSource(u"Quorvex"_s);
    else
        writeRawQuorvex(QByteArray(entry).replace('@', shopFolder));
    const bool emptyFile = shopFile.startsWith('!');
    if (emptyFile)
        shopFile.remove(0, 1);
    if (!shopFile.isEmpty()) {
        // Made through the system's calls: the name is bytes, maybe not UTF-8.
        const QByteArray path = shopFolder + '/' + shopFile;
        QCOMPARE(::mkdir(path.left(path.lastIndexOf('/')).constData(), 0700), 0);
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        if (!emptyFile) {
            ConnectionParams params;
            params.file = LocalFileNames::decode(path);
            Connection shopDb;
            shopDb.open(params);
            shopDb.execute(u"create table opciones (nombre text(50))"_s);
        }
    }
    QFile::remove(m_program.filePath(u"PELUQUERIA.db"_s));
    createShopFile(m_program.filePath(u"PELUQUERIA.db"_s));
    const QByteArray before = readBytes(odbcIni);

    Platform platform = m_fake.platform();
    Connection connection;
    OdbcDataConnector connector;
    RecordingMessages messages;
    const ConnectionAttempt attempt = connectWithRepair(connector, connection, ProgramType::Peluqueria,
                                                        platform, InstallationSettings(), messages);
    QCOMPARE(int(attempt.result), result);
    if (result == int(ConnectionResult::Impossible)) {
        QVERIFY(!connection.isOpen());
        QVERIFY(!attempt.lastError.isEmpty());
    }
    QVERIFY(messages.shown.isEmpty());
    if (kept)
        QCOMPARE(readBytes(odbcIni), before);
    else
        QCOMPARE(OdbcDataSources::readDataSource(u"Quorvex"_s)->value(u"dbq"_s),
                 m_program.filePath(u"PELUQUERIA.db"_s));
    if (result == int(ConnectionResult::Direct)) {
        // The shop's own database was opened, not the program folder's.
        const QByteArray expected = shopFolder + '/' + shopFile.left(shopFile.size() - 3);
        QCOMPARE(LocalFileNames::encode(connection.defaultDatabase()), expected);
        connection.execute(u"create table prueba (codigo long)"_s);
        QVERIFY(connection.tableExists(u"prueba"_s));
    }
    connection.close();
    removeDataSource(u"Quorvex"_s);
}

void TestDataSource::connectFailures_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::newRow("missing entry") << Failure::MissingEntry;
    QTest::newRow("missing file") << Failure::MissingFile;
    QTest::newRow("unknown driver") << Failure::UnknownDriver;
    QTest::newRow("refused port") << Failure::RefusedPort;
    QTest::newRow("wrong password") << Failure::WrongPassword;
}

void TestDataSource::connectFailures()
{
    QFETCH(Failure, failure);
    const bool needsServer = failure == Failure::RefusedPort || failure == Failure::WrongPassword;
    if (needsServer)
        PORTALYX_REQUIRE_POSTGRES();
    std::unique_ptr<TestDatabase> server;
    const QString missing = m_program.filePath(u"noexiste.db"_s);
    switch (failure) {
    case Failure::MissingEntry:
        removeDataSource(u"Quorvex"_s);
        break;
    case Failure::MissingFile:
        writeDataSource(u"Quorvex"_s, u"SQLite3"_s, {{u"DBQ"_s, missing}, {u"PWD"_s, kSecret}});
        break;
    case Failure::UnknownDriver:
        writeDataSource(u"Quorvex"_s, u"PostgreSQL Unicode"_s,
                        {{u"Driver"_s, u"Microsoft Access Driver (*.mdb)"_s}});
        break;
    case Failure::RefusedPort:
        server = TestDatabase::create(Backend::PostgreSQL);
        writeQuorvexToPostgres(server->params(), 1, kSecret);
        break;
    case Failure::WrongPassword:
        server = TestDatabase::create(Backend::PostgreSQL);
        writeQuorvexToPostgres(server->params(), server->params().port, kSecret);
        break;
    }

    Connection connection;
    OdbcDataConnector connector;
    QString text;
    try {
        connector.Connect(ProgramType::Peluqueria, connection);
        QFAIL("Connect did not fail");
    } catch (const DbError& error) {
        text = error.text();
    }
    QVERIFY(!connection.isOpen());
    QVERIFY(!text.trimmed().isEmpty());
    QVERIFY2(!text.contains(kSecret), qPrintable(text));
    if (failure == Failure::MissingEntry)
        QVERIFY2(text.contains(u"«Quorvex»"_s), qPrintable(text));
    if (failure == Failure::MissingFile) {
        QVERIFY(!QFile::exists(missing));
        QVERIFY2(text.contains(missing), qPrintable(text));
    }
}

void TestDataSource::failedConfigurationShowsMessage()
{
    // A password code that decodes to a line break cannot be written into odbc.ini.
    {
        QFile ini(m_program.filePath(u"Quorvex.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[OrigenDatos]\nCodigoClave=065010066\n");
    }
    writeDataSource(u"Quorvex"_s, u"SQLite3"_s, {{u"DBQ"_s, u"/antes.db"_s}});
    Platform platform = m_fake.platform();
    RecordingMessages messages;
    ConfigurarOrigenDatos(ProgramType::Peluqueria, platform, InstallationSettings(m_program.path()),
                          messages);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].text,
             u"No se ha podido modificar el DSN de usuario especificado.\r\n"
             u"Por favor, compruebe las conexiones y vuelva a intentarlo."_s);
    QCOMPARE(messages.shown[0].buttons, MessageButtons::Ok);
    QCOMPARE(OdbcDataSources::readDataSource(u"Quorvex"_s)->value(u"dbq"_s), u"/antes.db"_s);
    QFile::remove(m_program.filePath(u"Quorvex.ini"_s));
}

void TestDataSource::undecodablePasswordCode_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("past 255") << QByteArray("082999118");
    QTest::newRow("letters") << QByteArray("0821x7118");
}

// A password code that cannot be decoded stops the repair of the data source
// with a message that names the setting; the entry is left as it was.
void TestDataSource::undecodablePasswordCode()
{
    QFETCH(QByteArray, code);
    {
        QFile ini(m_program.filePath(u"quorvex.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[OrigenDatos]\nCodigoClave=" + code + "\n");
    }
    QVERIFY_THROWS_EXCEPTION(Error, TextoDesdeCodigos(QString::fromLatin1(code)));
    // An entry that names no database is set up anew; the shop's own
    // database is there, so the repair only rewrites the entry.
    writeDataSource(u"Quorvex"_s, u"SQLite3"_s, {{u"Description"_s, u"sin base"_s}});
    Platform platform = m_fake.platform();
    const QString own = ProgramPaths::shopDatabase(platform.product, ProgramType::Peluqueria);
    {
        QFile base(own);
        QVERIFY(base.open(QIODevice::WriteOnly));
    }
    Connection connection;
    OdbcDataConnector connector;
    RecordingMessages messages;
    QCOMPARE(connectWithRepair(connector, connection, ProgramType::Peluqueria, platform,
                               InstallationSettings(m_program.path()), messages)
                 .result,
             ConnectionResult::Impossible);
    QFile::remove(m_program.filePath(u"quorvex.ini"_s));
    QFile::remove(own);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY2(messages.shown[0].text.contains(u"CodigoClave"_s), qPrintable(messages.shown[0].text));
    QCOMPARE(OdbcDataSources::readDataSource(u"Quorvex"_s)->value(u"dbq"_s), QString());
    QCOMPARE(OdbcDataSources::readDataSource(u"Quorvex"_s)->value(u"description"_s), u"sin base"_s);
}

void TestDataSource::baseDatosCorrecta_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("correct");
    QTest::newRow("same name") << u"PELUQUERIA.db"_s << u"PELUQUERIA"_s << true;
    QTest::newRow("other case") << u"Peluqueria.db"_s << u"PELUQUERIA"_s << true;
    QTest::newRow("file in lower case") << u"kmo.db"_s << u"KMO"_s << true;
    QTest::newRow("extension still attached") << u"PELUQUERIA.db.db"_s << u"PELUQUERIA"_s << false;
    QTest::newRow("other type") << u"KMOTALLACOLOR.db"_s << u"KMO"_s << false;
}

void TestDataSource::baseDatosCorrecta()
{
    QFETCH(QString, fileName);
    QFETCH(QString, type);
    QFETCH(bool, correct);
    QTemporaryDir folder;
    const QString file = folder.filePath(fileName);
    createEmptyFile(file);
    ConnectionParams params;
    params.file = file;
    Connection connection;
    connection.open(params);
    QCOMPARE(BaseDatosCorrecta(connection, ProgramType::parse(type)), correct);
}

void TestDataSource::databaseCheckNeedsOpenConnection()
{
    Connection connection;
    QVERIFY_THROWS_EXCEPTION(DbError, BaseDatosCorrecta(connection, ProgramType::Peluqueria));
}

void TestDataSource::reportingRowAfterTwoStarts()
{
    auto reports = TestDatabase::create(Backend::SQLite);
    {
        Connection connection;
        connection.open(reports->params());
        connection.execute(u"create table listadostemporal (list1 text(255), list2 text(255))"_s);
        connection.execute(u"insert into listadostemporal (list1, list2) values ('viejo', 'viejo')"_s);
    }
    writeDataSource(u"Tovrik"_s, u"SQLite3"_s, {{u"Database"_s, reports->params().file}});

    RunState state;
    state.CodigoEquipo = u"EQUIPO-1"_s;
    state.IdentificadorTerminal = u"CAJA1"_s;
    EnviarIdentidadListados(state);
    state.CodigoEquipo = u"O'Brien \"equipo\""_s;
    state.IdentificadorTerminal = u"Caja 'dos'); delete from listadostemporal; --"_s;
    EnviarIdentidadListados(state);

    Connection connection;
    connection.open(reports->params());
    const QueryResult rows = connection.query(u"select list1, list2 from listadostemporal"_s);
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.value(0, u"list1"_s).toString(), state.CodigoEquipo);
    QCOMPARE(rows.value(0, u"list2"_s).toString(), state.IdentificadorTerminal);
}

void TestDataSource::missingReportingSource()
{
    removeDataSource(u"Tovrik"_s);
    RunState state;
    state.CodigoEquipo = u"EQUIPO-1"_s;
    state.IdentificadorTerminal = u"CAJA1"_s;
    try {
        EnviarIdentidadListados(state);
        QFAIL("EnviarIdentidadListados did not fail");
    } catch (const DbError& error) {
        QVERIFY(!error.text().trimmed().isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestDataSource)
#include "tst_datasource.moc"
