// The demo shop maker, run as the README's demo command runs it.

#include "common/FileHelpers.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/OdbcDataSources.h"
#include "TestDatabases.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    int exitCode = -1;
    QString errorOutput;
};

Run runMaker(const QStringList& arguments, const QProcessEnvironment& extra = {})
{
    QProcess maker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    maker.setProcessEnvironment(environment);
    maker.start(QStringLiteral(PORTALYX_DEMOSHOP), arguments);
    if (!maker.waitForFinished(60000)) {
        maker.kill();
        maker.waitForFinished(5000);
        return {};
    }
    return {maker.exitCode(), QString::fromUtf8(maker.readAllStandardError())};
}

} // namespace

class TestDemoShop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sqliteShopOpensThroughItsDataSource();
    void existingShopIsNotOverwritten();
    void postgresShop();

private:
    QTemporaryDir m_dir;
};

void TestDemoShop::sqliteShopOpensThroughItsDataSource()
{
    const QString folder = m_dir.filePath(u"tienda"_s);
    const Run run = runMaker({folder, u"--tipo"_s, u"peluqueria"_s});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errorOutput));

    // The data sources live inside the demo folder; read them as the program does.
    qputenv("ODBCSYSINI", QFile::encodeName(folder + u"/odbc"_s));
    qputenv("ODBCINI", QFile::encodeName(folder + u"/odbc/user-odbc.ini"_s));
    const auto quorvex = OdbcDataSources::readDataSource(u"Quorvex"_s);
    QVERIFY(quorvex);
    QCOMPARE(quorvex->value(u"driver"_s), u"SQLite3"_s);
    QCOMPARE(quorvex->value(u"dbq"_s), folder + u"/PELUQUERIA.db"_s);

    Connection db;
    OdbcDataConnector().Connect(ProgramType::Peluqueria, db);
    QCOMPARE(db.countRows(u"select * from Empleados where baja = 0"_s), 5);
    QCOMPARE(db.countRows(u"select * from Empleados where clave is null or clave = ''"_s), 1);
    const QueryResult options = db.query(u"select nombre, logo, pedircontraseña from opciones"_s);
    QCOMPARE(options.rowCount(), 1);
    QVERIFY(!options.value(0, u"nombre"_s).toString().isEmpty());
    QCOMPARE(options.value(0, u"pedircontraseña"_s).toInt(), -1);

    // Every picture the shop names exists: logo, employees (under fotos), flag, strip.
    const QString photos = folder + u"/fotos"_s;
    QVERIFY(QFileInfo::exists(photos + u'/' + options.value(0, u"logo"_s).toString()));
    const QueryResult employees = db.query(u"select imagen from Empleados"_s);
    for (qsizetype i = 0; i < employees.rowCount(); ++i)
        QVERIFY(QFileInfo::exists(photos + u'/' + employees.value(i, u"imagen"_s).toString()));
    const QueryResult country = db.query(u"select nombre, bandera from configuracionregional"_s);
    QCOMPARE(country.rowCount(), 1);
    QVERIFY(ExisteArchivo(country.value(0, u"bandera"_s).toString()) > 0);
    QCOMPARE(ListarArchivos(photos + u"/fotos1"_s).count(), 4);

    // One employee lacks the stock grant, so a refusal can be shown.
    QCOMPARE(db.countRows(u"select * from Atributos where Form = 'frmPrincipal' and boton = 'lblStock' "
                          u"and Administrar = -1"_s),
             1);
    QCOMPARE(
        db.countRows(u"select * from AccesosEmpleados where Form = 'frmPrincipal' and boton = 'lblStock'"_s),
        4);

    // The reporting source opens through unixODBC itself.
    {
        QSqlDatabase reports = QSqlDatabase::addDatabase(u"QODBC"_s, u"demo-tovrik"_s);
        reports.setDatabaseName(OdbcDataSources::connectionStringDsn(u"dsn=Tovrik"_s));
        QVERIFY2(reports.open(), qPrintable(reports.lastError().text()));
        QSqlQuery q(reports);
        QVERIFY(q.exec(u"select count(*) from listadostemporal"_s));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        reports.close();
    }
    QSqlDatabase::removeDatabase(u"demo-tovrik"_s);
}

void TestDemoShop::existingShopIsNotOverwritten()
{
    const QString folder = m_dir.filePath(u"repetida"_s);
    QCOMPARE(runMaker({folder}).exitCode, 0);
    const QString file = folder + u"/PELUQUERIA.db"_s;
    const QDateTime written = QFileInfo(file).lastModified();
    const Run again = runMaker({folder});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.errorOutput.contains(u"Ya existe una tienda de demostración"_s),
             qPrintable(again.errorOutput));
    QCOMPARE(QFileInfo(file).lastModified(), written);
    QCOMPARE(runMaker({folder, u"--reemplazar"_s}).exitCode, 0);
}

void TestDemoShop::postgresShop()
{
    PORTALYX_REQUIRE_POSTGRES();
    const auto database = TestDatabase::create(Backend::PostgreSQL);
    const ConnectionParams& p = database->params();
    const QString folder = m_dir.filePath(u"tienda-pg"_s);
    QProcessEnvironment password;
    password.insert(u"PGPASSWORD"_s, p.password); // never on the command line
    const Run run = runMaker({folder, u"--tipo"_s, u"KMO"_s, u"--postgres"_s,
                              u"%1:%2/%3"_s.arg(p.host).arg(p.port).arg(p.database), u"--usuario"_s, p.user},
                             password);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errorOutput));

    QSettings entries(folder + u"/odbc/odbc.ini"_s, QSettings::IniFormat);
    QCOMPARE(entries.value(u"Quorvex/Driver"_s).toString(), u"PostgreSQL"_s);
    QCOMPARE(entries.value(u"Quorvex/Database"_s).toString(), p.database);
    QCOMPARE(QFileInfo(folder + u"/odbc/odbc.ini"_s).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
    QVERIFY(!QFileInfo::exists(folder + u"/KMO.db"_s));

    Connection db;
    db.open(p);
    QCOMPARE(db.countRows(u"select * from Empleados"_s), 5);
    QCOMPARE(db.query(u"select nombre from opciones"_s).rowCount(), 1);
}

QTEST_GUILESS_MAIN(TestDemoShop)
#include "tst_demoshop.moc"
