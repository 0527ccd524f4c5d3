#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "common/RunState.h"
#include "db/Connection.h"
#include "platform/fake/FakePlatform.h"
#include "SchemaFixture.h"
#include "TestDatabases.h"
#include "upkeep/Multitienda.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

RunState shopState(bool multitienda, const QString& store)
{
    RunState state;
    state.TipoPrograma = ProgramType::Peluqueria;
    state.Multitienda = multitienda;
    state.NombreTienda = store;
    return state;
}

// A new shop database with the base schema, the given stores and a number of
// products and services.
struct Shop
{
    std::unique_ptr<TestDatabase> database;
    Connection connection;

    Shop(Backend backend, const QStringList& stores, int products, int services)
        : database(TestDatabase::create(backend))
    {
        connection.open(database->params());
        loadBaseSchema(connection);
        for (const QString& store : stores)
            connection.execute(u"insert into multitienda (nombre) values (?)"_s, {store});
        Transaction transaction(connection);
        for (int i = 1; i <= products; ++i) {
            connection.execute(u"insert into productos (codigo,nombre,precio,stock) values (?,?,?,?)"_s,
                               {i, u"Producto %1"_s.arg(i), i * 1.25, i * 3});
        }
        for (int i = 1; i <= services; ++i) {
            connection.execute(u"insert into servicios (codigo,nombre,precio) values (?,?,?)"_s,
                               {100 + i, u"Servicio %1"_s.arg(i), i * 10.5});
        }
        transaction.commit();
    }

    qint64 count(const QString& sql, const QVariantList& params = {})
    {
        return connection.countRows(sql, params);
    }
};

// A program folder and an exchange root below one parent folder, so that a
// file that escapes the exchange folder is still seen by the test.
struct Folders
{
    QTemporaryDir parent;
    QString programFolder = parent.filePath(u"programa"_s);
    QString exchangeRoot = parent.filePath(u"bratlon/"_s);
    QString exchangeFolder = parent.filePath(u"bratlon/PELUQUERIAUlm"_s);
    FakePlatform fake;

    Folders()
    {
        QDir().mkpath(programFolder);
        QDir().mkpath(exchangeFolder);
        fake.product.folder = programFolder;
        fake.clock.current = QDateTime(QDate(2010, 3, 5), QTime(9, 7, 2));
        writeSettings(exchangeRoot);
    }

    void writeSettings(const QString& root)
    {
        QFile ini(programFolder + u"/quorvex.ini"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Equipo]\nCarpetaIntercambio=" + root.toUtf8() + "\n");
    }

    void touch(const QString& path, const QByteArray& content = {})
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void request(const RunState& state)
    {
        const Platform platform = fake.platform();
        SolicitarIntercambio(state, platform, InstallationSettings(programFolder));
    }

    // Every file below the parent folder outside the program folder, relative to the parent.
    QStringList filesOutsideProgramFolder() const
    {
        QStringList files;
        QDirIterator it(parent.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(parent.path()).relativeFilePath(it.next());
            if (!path.startsWith(u"programa/"_s))
                files.append(path);
        }
        files.sort();
        return files;
    }
};

} // namespace

class TestMultitienda : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serverTables_data() { TestBackends::addColumnAndRows(); }
    void serverTables();
    void tablesOnlyOnServer_data();
    void tablesOnlyOnServer();
    void tablesWithoutShops_data() { TestBackends::addColumnAndRows(); }
    void tablesWithoutShops();
    void request_data();
    void request();
    void existingRequestIsKept();
    void exchangeFolderMissing();
};

void TestMultitienda::serverTables()
{
    PORTALYX_FETCH_BACKEND(backend);
    const QStringList stores = {u"Servidor"_s, u"Centro"_s, u"O'Donnell"_s};
    Shop shop(backend, stores, 100, 7);
    shop.connection.execute(u"update productos set stock = null, precio = null where codigo = 100"_s);

    CrearTablasTiendas(shop.connection, shopState(true, u"Servidor"_s));

    QCOMPARE(shop.count(u"select * from Productos_Tiendas"_s), 300);
    QCOMPARE(shop.count(u"select * from Servicios_Tiendas"_s), 21);
    // Every row carries its product's stock and price, once per store; empty values stay empty.
    QCOMPARE(shop.count(u"select * from Productos_Tiendas pt, productos p"
                        " where pt.Codigo = p.codigo and pt.Stock = p.stock and pt.PVP = p.precio"_s),
             297);
    QCOMPARE(
        shop.count(u"select * from Productos_Tiendas where Codigo = 100 and Stock is null and PVP is null"_s),
        3);
    QCOMPARE(shop.count(u"select * from Servicios_Tiendas st, servicios s"
                        " where st.Codigo = s.codigo and st.PVP = s.precio"_s),
             21);
    for (const QString& store : stores) {
        QCOMPARE(shop.count(u"select * from Productos_Tiendas where Tienda = ?"_s, {store}), 100);
        QCOMPARE(shop.count(u"select * from Servicios_Tiendas where Tienda = ?"_s, {store}), 7);
    }

    // Later starts leave the tables as they are, new products and stores included.
    shop.connection.execute(u"insert into multitienda (nombre) values ('Norte')"_s);
    shop.connection.execute(u"insert into productos (codigo,precio,stock) values (500,1,1)"_s);
    shop.connection.resetStatistics();
    CrearTablasTiendas(shop.connection, shopState(true, u"Servidor"_s));
    QCOMPARE(shop.connection.statistics().writes, 0u);
    QCOMPARE(shop.count(u"select * from Productos_Tiendas"_s), 300);
    QCOMPARE(shop.count(u"select * from Servicios_Tiendas"_s), 21);
}

void TestMultitienda::tablesOnlyOnServer_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<bool>("multitienda");
    QTest::addColumn<QString>("store");
    for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const QByteArray b = TestBackends::name(backend).toUtf8();
        QTest::addRow("%s single store", b.constData()) << backend << false << u"Servidor"_s;
        QTest::addRow("%s lower-case servidor", b.constData()) << backend << true << u"servidor"_s;
        QTest::addRow("%s ordinary store", b.constData()) << backend << true << u"Centro"_s;
    }
}

void TestMultitienda::tablesOnlyOnServer()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(bool, multitienda);
    QFETCH(QString, store);
    Shop shop(backend, {u"Servidor"_s, u"Centro"_s}, 3, 3);

    CrearTablasTiendas(shop.connection, shopState(multitienda, store));

    QVERIFY(!shop.connection.tableExists(u"Productos_Tiendas"_s));
    QVERIFY(!shop.connection.tableExists(u"Servicios_Tiendas"_s));
}

void TestMultitienda::tablesWithoutShops()
{
    // The stores cannot be read: both tables are created, empty, and nothing is thrown.
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend, {}, 5, 5);
    shop.connection.execute(u"drop table multitienda"_s);

    CrearTablasTiendas(shop.connection, shopState(true, u"Servidor"_s));

    QVERIFY(shop.connection.tableExists(u"Productos_Tiendas"_s));
    QVERIFY(shop.connection.tableExists(u"Servicios_Tiendas"_s));
    QCOMPARE(shop.count(u"select * from Productos_Tiendas"_s), 0);
    QCOMPARE(shop.count(u"select * from Servicios_Tiendas"_s), 0);
}

void TestMultitienda::request_data()
{
    QTest::addColumn<bool>("multitienda");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QStringList>("inProgram"); // files already in the program folder
    QTest::addColumn<QStringList>("expectedValues"); // files below the parent folder afterwards

    const QString ulm = u"bratlon/PELUQUERIAUlm/"_s;
    const QString when = u"_100305_090702.sql"_s;
    QTest::newRow("single store") << false << u"Centro"_s << QStringList() << QStringList();
    QTest::newRow("ordinary store") << true << u"Centro"_s << QStringList()
                                    << QStringList {ulm + u"t_Centro"_s + when};
    QTest::newRow("central store") << true << u"Servidor"_s << QStringList()
                                   << QStringList {ulm + u"s_Servidor"_s + when};
    QTest::newRow("lower-case servidor is an ordinary store")
        << true << u"servidor"_s << QStringList {u"s_servidor_100101_101010.sql"_s}
        << QStringList {ulm + u"t_servidor"_s + when};
    QTest::newRow("own request pending")
        << true << u"Centro"_s << QStringList {u"t_Centro_100101_101010.sql"_s} << QStringList();
    QTest::newRow("own request pending, other case")
        << true << u"Centro"_s << QStringList {u"T_CENTRO_1.SQL"_s} << QStringList();
    QTest::newRow("another store's request")
        << true << u"Centro"_s << QStringList {u"t_Norte_100101_101010.sql"_s, u"t_Centro.txt"_s}
        << QStringList {ulm + u"t_Centro"_s + when};
    QTest::newRow("central request pending")
        << true << u"Servidor"_s << QStringList {u"s_servidor_100101_101010.sql"_s} << QStringList();
    QTest::newRow("central store ignores t_ files")
        << true << u"Servidor"_s << QStringList {u"t_Servidor_100101_101010.sql"_s}
        << QStringList {ulm + u"s_Servidor"_s + when};
    QTest::newRow("star in the name matches only itself")
        << true << u"C*"_s << QStringList {u"t_Centro_100101_101010.sql"_s}
        << QStringList {ulm + u"t_C*"_s + when};
    QTest::newRow("question mark in the name matches only itself")
        << true << u"Cen?ro"_s << QStringList {u"t_Centro_100101_101010.sql"_s}
        << QStringList {ulm + u"t_Cen?ro"_s + when};
    QTest::newRow("star in the name, own request pending")
        << true << u"C*"_s << QStringList {u"t_C*_100101_101010.sql"_s} << QStringList();
    QTest::newRow("parent folder in the name")
        << true << u"../../x"_s << QStringList() << QStringList {ulm + u"t_.._.._x"_s + when};
    QTest::newRow("name is two dots")
        << true << u".."_s << QStringList() << QStringList {ulm + u"t_.."_s + when};
    QTest::newRow("backslash in the name")
        << true << u"a\\..\\b"_s << QStringList() << QStringList {ulm + u"t_a_.._b"_s + when};
    QTest::newRow("NUL in the name") << true << (u"a"_s + QChar(u'\0') + u"b"_s) << QStringList()
                                     << QStringList {ulm + u"t_a_b"_s + when};
    QTest::newRow("separator in the name, own request pending")
        << true << u"a/b"_s << QStringList {u"t_a_b_100101_101010.sql"_s} << QStringList();
}

void TestMultitienda::request()
{
    QFETCH(bool, multitienda);
    QFETCH(QString, store);
    QFETCH(QStringList, inProgram);
    QFETCH(QStringList, expectedValues);
    Folders folders;
    for (const QString& name : inProgram)
        folders.touch(folders.programFolder + u'/' + name);

    folders.request(shopState(multitienda, store));

    QCOMPARE(folders.filesOutsideProgramFolder(), expectedValues);
    for (const QString& name : expectedValues)
        QCOMPARE(QFileInfo(folders.parent.filePath(name)).size(), 0);
}

void TestMultitienda::existingRequestIsKept()
{
    // Same moment, same name: the file is opened for appending, its content stays.
    Folders folders;
    const QString existing = folders.exchangeFolder + u"/t_Centro_100305_090702.sql"_s;
    folders.touch(existing, "pendiente\r\n");

    folders.request(shopState(true, u"Centro"_s));

    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("pendiente\r\n"));
    QCOMPARE(folders.filesOutsideProgramFolder(),
             QStringList {u"bratlon/PELUQUERIAUlm/t_Centro_100305_090702.sql"_s});
}

void TestMultitienda::exchangeFolderMissing()
{
    Folders folders;
    folders.writeSettings(folders.parent.filePath(u"no-existe/"_s));
    try {
        folders.request(shopState(true, u"Centro"_s));
        QFAIL("no error for a missing exchange root");
    } catch (const Error& e) {
        QVERIFY2(e.text().contains(u"no-existe/PELUQUERIAUlm/t_Centro_100305_090702.sql"_s),
                 qPrintable(e.text()));
    }
    QVERIFY(!QFileInfo::exists(folders.parent.filePath(u"no-existe"_s)));
}

QTEST_GUILESS_MAIN(TestMultitienda)
#include "tst_multitienda.moc"
