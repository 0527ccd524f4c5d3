#include "common/MessageService.h"
#include "components/ModuleLauncher.h"
#include "db/Connection.h"
#include "db/OdbcDataSources.h"
#include "platform/linux/LinuxPlatform.h"
#include "SchemaFixture.h"
#include "TestDatabases.h"
#include "XvfbServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The launcher on the real Linux platform: the stand-in module installed as
// "modInventario.exe" in a program folder, on a private Xvfb display, opening
// the shop database through a relocated data source "Quorvex".
namespace {

class NoMessages : public MessageService
{
public:
    MessageAnswer show(const QString&, const QString& text, MessageIcon, MessageButtons) override
    {
        shown.append(text);
        return MessageAnswer::Ok;
    }
    QStringList shown;
};

const QString kTerminal = u"CAJA-PRUEBA"_s;
// The data source's password: no started module may carry it on its command
// line, which every user of the machine can read.
const QString kSecret = u"Cl4ve-Secreta-Modulo"_s;

// Ids of the running processes started as `program` (their argv[0]).
QList<pid_t> processesOf(const QString& program)
{
    QList<pid_t> found;
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const pid_t pid = entry.toInt(&numeric);
        if (!numeric)
            continue;
        QFile cmdline(u"/proc/"_s + entry + u"/cmdline"_s);
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray argv0 = cmdline.readAll().split('\0').value(0);
        // A process that has ended but is not reaped yet has an empty command line.
        if (!argv0.isEmpty() && QFile::decodeName(argv0) == program)
            found.append(pid);
    }
    return found;
}

} // namespace

class TestLauncherProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void startedModuleListsItsWindowAndEndsWhenClosedByTitle();

private:
    qint64 windowRows(const QString& window);

    XvfbServer m_xvfb;
    QByteArray m_skipReason;
    QTemporaryDir m_root;
    QString m_programFolder;
    QString m_module; // the installed module's path
    std::unique_ptr<TestDatabase> m_database;
    Connection m_connection;
};

void TestLauncherProcess::initTestCase()
{
    PORTALYX_START_XVFB(m_xvfb, m_skipReason);

    // Everything the started module inherits: the display, a real window
    // platform, the relocated data-source registry and the start log.
    QVERIFY(m_root.isValid());
    qputenv("DISPLAY", m_xvfb.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("PORTALYX_STANDIN_LOG", QFile::encodeName(m_root.filePath(u"arranques.log"_s)));
    OdbcDataSources::relocateRegistry(m_root.filePath(u"odbc"_s));

    m_database = TestDatabase::create(Backend::SQLite);
    m_connection.open(m_database->params());
    loadBaseSchema(m_connection);
    QVERIFY(OdbcDataSources::configureDataSource(
        OdbcDataSources::AddUserDsn, u"SQLite3"_s,
        {{u"DSN"_s, u"Quorvex"_s}, {u"Database"_s, m_database->params().file}, {u"PWD"_s, kSecret}}));

    // The program folder: the module link and the installation's workstation name.
    m_programFolder = m_root.filePath(u"programa"_s);
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PORTALYX_STANDIN"_s, QStringLiteral(PORTALYX_STANDIN_PATH));
    install.setProcessEnvironment(environment);
    install.start(u"/bin/sh"_s,
                  {QStringLiteral(PORTALYX_STANDIN_INSTALLER), m_programFolder, u"modInventario.exe"_s});
    QVERIFY(install.waitForFinished(10000));
    QCOMPARE(install.exitCode(), 0);
    m_module = m_programFolder + u"/modInventario.exe"_s;
    QVERIFY(QFileInfo(m_module).isSymLink());
    QFile ini(m_programFolder + u"/quorvex.ini"_s);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Equipo]\nNombreEquipo=" + kTerminal.toUtf8() + "\n");
}

void TestLauncherProcess::cleanupTestCase()
{
    // Stand-ins left over by a failed test: only those started from this test's folder.
    if (!m_module.isEmpty()) {
        for (const pid_t pid : processesOf(m_module))
            ::kill(pid, SIGKILL);
    }
    m_xvfb.stop();
}

qint64 TestLauncherProcess::windowRows(const QString& window)
{
    return m_connection.countRows(
        u"select * from navegacionventanas where identificador = ? and nomwind = ?"_s, {kTerminal, window});
}

void TestLauncherProcess::startedModuleListsItsWindowAndEndsWhenClosedByTitle()
{
    if (!m_skipReason.isEmpty())
        QSKIP(m_skipReason.constData());
    LinuxPlatform linuxPlatform(u"_PELUQUERIA"_s, m_programFolder);
    NoMessages messages;
    SuiteModuleLauncher launcher(linuxPlatform.platform(), u"Quorvex"_s, messages);
    const QString title = u"modInventario"_s;
    QVERIFY(!launcher.IsWindowOpen(title));

    QVERIFY(launcher.StartUnlessRunning(u"modInventario.exe"_s, u"Stock"_s, m_connection));

    QTRY_VERIFY_WITH_TIMEOUT(launcher.IsWindowOpen(title), 20000);
    // While that copy runs, asking again starts no second one.
    QVERIFY(launcher.StartUnlessRunning(u"modInventario.exe"_s, u"Stock"_s, m_connection));
    QTRY_COMPARE_WITH_TIMEOUT(windowRows(title), 1, 10000);
    QFile log(m_root.filePath(u"arranques.log"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("modInventario|Stock|Quorvex\n"));
    const QList<pid_t> started = processesOf(m_module);
    QCOMPARE(started.size(), 1);
    // Its command line, as any user sees it: the caption and the data source's
    // name, nothing more; the password stays in the data source.
    QFile cmdline(u"/proc/%1/cmdline"_s.arg(started.first()));
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    const QByteArray arguments = cmdline.readAll();
    QCOMPARE(arguments.split('\0').mid(1), (QList<QByteArray> {"Stock", "Quorvex", ""}));
    QVERIFY(!arguments.contains(kSecret.toUtf8()));

    // With the module open, releasing the terminal keeps its row and drops a stale one.
    m_connection.execute(u"insert into navegacionventanas (identificador, nomwind) values (?, ?)"_s,
                         {kTerminal, u"modCitas"_s});
    launcher.ReleaseTerminal(m_connection, kTerminal);
    QCOMPARE(windowRows(title), 1);
    QCOMPARE(windowRows(u"modCitas"_s), 0);

    // Closed by title the way the exit closes module windows.
    QVERIFY(linuxPlatform.windows.closeWindow(title, 10s));
    QTRY_VERIFY_WITH_TIMEOUT(processesOf(m_module).isEmpty(), 15000);
    QVERIFY(!launcher.IsWindowOpen(title));
    QCOMPARE(windowRows(title), 0);

    // Once it has ended, the next request starts a new copy.
    QVERIFY(launcher.StartUnlessRunning(u"modInventario.exe"_s, u"Stock"_s, m_connection));
    QTRY_VERIFY_WITH_TIMEOUT(launcher.IsWindowOpen(title), 20000);
    QCOMPARE(processesOf(m_module).size(), 1);
    QVERIFY(linuxPlatform.windows.closeWindow(title, 10s));
    QTRY_VERIFY_WITH_TIMEOUT(processesOf(m_module).isEmpty(), 15000);
    QVERIFY(messages.shown.isEmpty());
}

QTEST_GUILESS_MAIN(TestLauncherProcess)

#include "tst_launcherprocess.moc"
