#include "platform/fake/FakePlatform.h"
#include "platform/linux/LinuxRegionalSettings.h"
#include "platform/linux/LinuxScreen.h"
#include "platform/linux/LinuxShell.h"
#include "platform/linux/LinuxSingleInstance.h"
#include "platform/linux/LinuxWorkstation.h"
#include "platform/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstring>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Helper mode: claim a program type in a lock folder, report the answer on standard
// output and keep the claim until killed (at most a minute).
int holdLock(const char* folder, const char* programType)
{
    LinuxSingleInstance instance(QString::fromLocal8Bit(folder));
    const bool acquired = instance.acquire(QString::fromLocal8Bit(programType));
    std::fputs(acquired ? "acquired\n" : "refused\n", stdout);
    std::fflush(stdout);
    if (acquired)
        QThread::sleep(60);
    return 0;
}

// Sets an environment variable for one scope.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name)
        , m_saved(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_saved;
    bool m_wasSet;
};

} // namespace

class TestPlatformServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondCopyIsRefusedUntilTheFirstDies();
    void lockFolderMustBeOwnFolder();
    void defaultLockFolderIsTheUsers_data();
    void defaultLockFolderIsTheUsers();
    void regionalSettingsRoundTrip();
    void regionalSettingsAreTheUsers();
    void regionalSettingsRefusedWhenUnwritable();
    void regionalBroadcastReachesSessionBus();
    void screenSizeInTwips_data();
    void screenSizeInTwips();
    void desktopFolderOnlyWhenItExists();
    void fakeLauncherWorksWithWindowsAndFiles();

private:
    std::unique_ptr<QProcess> startLockHolder(const QString& folder, const QString& programType);
};

std::unique_ptr<QProcess> TestPlatformServices::startLockHolder(const QString& folder,
                                                                const QString& programType)
{
    auto process = std::make_unique<QProcess>();
    process->start(QCoreApplication::applicationFilePath(), {u"--hold-lock"_s, folder, programType});
    return process;
}

void TestPlatformServices::secondCopyIsRefusedUntilTheFirstDies()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QString folder = runtime.filePath(u"locks"_s);

    const auto first = startLockHolder(folder, u"PELUQUERIA"_s);
    QVERIFY(first->waitForReadyRead(15000));
    QCOMPARE(first->readLine(), QByteArray("acquired\n"));

    // Another process, and this one, are refused for the same type; other types are free.
    const auto second = startLockHolder(folder, u"PELUQUERIA"_s);
    QVERIFY(second->waitForFinished(15000));
    QCOMPARE(second->readAllStandardOutput(), QByteArray("refused\n"));
    LinuxSingleInstance here(folder);
    QVERIFY(!here.acquire(u"PELUQUERIA"_s));
    QVERIFY(here.acquire(u"KMO"_s));
    QVERIFY(here.acquire(u"KMO"_s)); // asking again keeps the claim

    // The program runs all day: an old lock of a live holder still counts.
    QFile lockFile(here.lockFilePath(u"PELUQUERIA"_s));
    QVERIFY(lockFile.open(QIODevice::ReadOnly));
    QVERIFY(
        lockFile.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    lockFile.close();
    QVERIFY(!LinuxSingleInstance(folder).acquire(u"PELUQUERIA"_s));

    // A holder that crashed leaves its file behind, and the next start takes it over.
    first->kill();
    QVERIFY(first->waitForFinished(15000));
    QVERIFY(QFile::exists(here.lockFilePath(u"PELUQUERIA"_s)));
    QVERIFY(here.acquire(u"PELUQUERIA"_s));
}

void TestPlatformServices::lockFolderMustBeOwnFolder()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QVERIFY(QDir(runtime.path()).mkdir(u"elsewhere"_s));
    const QString link = runtime.filePath(u"locks"_s);
    QVERIFY(QFile::link(runtime.filePath(u"elsewhere"_s), link));
    QVERIFY_THROWS_EXCEPTION(PlatformError, LinuxSingleInstance(link).acquire(u"KMO"_s));
}

void TestPlatformServices::defaultLockFolderIsTheUsers_data()
{
    QTest::addColumn<bool>("runtime");
    QTest::addColumn<bool>("cache");
    QTest::addColumn<QString>("expected"); // under the test's home folder
    QTest::addColumn<QString>("expectedCache");
    QTest::newRow("session runtime folder") << true << true << u"run/portalyx"_s << u"cache/portalyx"_s;
    QTest::newRow("no runtime folder: the user's cache")
        << false << true << u"cache/portalyx/bloqueo"_s << u"cache/portalyx"_s;
    QTest::newRow("no runtime or cache setting")
        << false << false << u".cache/portalyx/bloqueo"_s << u".cache/portalyx"_s;
}

// Without a session runtime folder the lock never goes to a name in the shared
// /tmp that another local user could make first; drawn icons go to the
// same cache.
void TestPlatformServices::defaultLockFolderIsTheUsers()
{
    QFETCH(bool, runtime);
    QFETCH(bool, cache);
    QFETCH(QString, expected);
    QFETCH(QString, expectedCache);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath(u"run"_s) && QDir(home.path()).mkpath(u"cache"_s));
    const ScopedEnvironment homeVariable("HOME", QFile::encodeName(home.path()));
    const ScopedEnvironment runtimeVariable(
        "XDG_RUNTIME_DIR", runtime ? QFile::encodeName(home.filePath(u"run"_s)) : QByteArray());
    const ScopedEnvironment cacheVariable(
        "XDG_CACHE_HOME", cache ? QFile::encodeName(home.filePath(u"cache"_s)) : QByteArray());
    QCOMPARE(LinuxSingleInstance::defaultLockFolder(), home.filePath(expected));
    QCOMPARE(LinuxWorkstation().cacheFolder(), home.filePath(expectedCache));
    LinuxSingleInstance instance;
    QVERIFY(instance.acquire(u"KMO"_s));
    QCOMPARE(QFileInfo(home.filePath(expected)).permissions() & (QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
}

void TestPlatformServices::regionalSettingsRoundTrip()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(u"etc/Quorvex/Regional.ini"_s);
    const ScopedEnvironment relocated("PORTALYX_REGIONAL_SETTINGS", QFile::encodeName(file));

    LinuxRegionalSettings settings;
    QCOMPARE(settings.settingsFile(), file);
    QCOMPARE(settings.shortDateFormat(), QString());
    QVERIFY(settings.setShortDateFormat(u"dd/MM/yyyy"_s));
    QCOMPARE(LinuxRegionalSettings().shortDateFormat(), u"dd/MM/yyyy"_s);

    QFile ini(file);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("sShortDate=dd/MM/yyyy"));
}

// Without relocation the date format goes to the user's own configuration
// folder, which an ordinary user can write (not the system's /etc/xdg).
void TestPlatformServices::regionalSettingsAreTheUsers()
{
    const ScopedEnvironment notRelocated("PORTALYX_REGIONAL_SETTINGS", QByteArray());
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/Quorvex/Regional.ini"_s;
    QCOMPARE(LinuxRegionalSettings().settingsFile(), expected);
    QVERIFY(!expected.startsWith(u"/etc/"_s));
}

void TestPlatformServices::regionalSettingsRefusedWhenUnwritable()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A file where the folder should be cannot be written, even by root.
    QFile blocker(folder.filePath(u"etc"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LinuxRegionalSettings settings(folder.filePath(u"etc/Regional.ini"_s));
    QVERIFY(!settings.setShortDateFormat(u"dd/MM/yyyy"_s));
    QCOMPARE(settings.shortDateFormat(), QString());
}

void TestPlatformServices::regionalBroadcastReachesSessionBus()
{
    if (QStandardPaths::findExecutable(u"dbus-daemon"_s).isEmpty()
        || QStandardPaths::findExecutable(u"dbus-monitor"_s).isEmpty()
        || QStandardPaths::findExecutable(u"dbus-send"_s).isEmpty())
        QSKIP("dbus-daemon, dbus-monitor and dbus-send are needed to watch the broadcast");

    // A private session bus, and a monitor of the suite's signal on it.
    QProcess bus;
    bus.setStandardErrorFile(QProcess::nullDevice());
    bus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    QVERIFY(bus.waitForStarted(10000));
    auto stopBus = qScopeGuard([&bus] {
        bus.kill();
        bus.waitForFinished(5000);
    });
    QTRY_VERIFY_WITH_TIMEOUT(bus.canReadLine(), 10000);
    const QByteArray address = bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());

    QProcess monitor;
    monitor.setStandardErrorFile(QProcess::nullDevice());
    monitor.start(
        u"dbus-monitor"_s,
        {u"--address"_s, QString::fromLatin1(address), u"type='signal',interface='com.quorvex.Regional'"_s});
    QVERIFY(monitor.waitForStarted(10000));
    auto stopMonitor = qScopeGuard([&monitor] {
        monitor.kill();
        monitor.waitForFinished(5000);
    });
    // The monitor announces itself on the bus before it watches.
    QTRY_VERIFY_WITH_TIMEOUT(monitor.bytesAvailable() > 0, 10000);

    const ScopedEnvironment sessionBus("DBUS_SESSION_BUS_ADDRESS", address);
    LinuxRegionalSettings(u"/nonexistent/Regional.ini"_s).broadcastSettingsChange();
    QByteArray seen;
    QTRY_VERIFY_WITH_TIMEOUT((seen += monitor.readAll()).contains("member=SettingsChanged"), 10000);
}

void TestPlatformServices::screenSizeInTwips_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSizeF>("twips");
    QTest::newRow("1024x768") << QSize(1024, 768) << QSizeF(15360, 11520);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QSizeF(28800, 16200);
    QTest::newRow("1366x768") << QSize(1366, 768) << QSizeF(20490, 11520);
}

void TestPlatformServices::screenSizeInTwips()
{
    QFETCH(QSize, pixels);
    QFETCH(QSizeF, twips);
    QCOMPARE(LinuxScreen::toTwips(pixels), twips);
    // This test runs without a GUI application: the default screen.
    QCOMPARE(LinuxScreen().sizeTwips(), QSizeF(15360, 11520));
}

void TestPlatformServices::desktopFolderOnlyWhenItExists()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const ScopedEnvironment homeVariable("HOME", QFile::encodeName(home.path()));
    const ScopedEnvironment configHome("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_s)));
    LinuxShell shell;
    QCOMPARE(shell.desktopFolder(), QString());
    QVERIFY(QDir(home.path()).mkdir(u"Desktop"_s));
    QCOMPARE(shell.desktopFolder(), home.filePath(u"Desktop"_s));
}

void TestPlatformServices::fakeLauncherWorksWithWindowsAndFiles()
{
    FakePlatform fake;
    Platform platform = fake.platform();
    fake.processes.onStart = [&fake](const FakeProcessLauncher::StartedProgram& started) {
        fake.windows.openTitles.append(started.program.chopped(4));
    };
    fake.processes.failingPrograms = {u"modPortada.exe"_s};

    platform.processes.startDetached(u"modBienvenida.exe"_s, {u"Presentacion"_s}, u"/programa"_s);
    QVERIFY(platform.windows.isWindowOpen(u"modBienvenida"_s));
    QVERIFY_THROWS_EXCEPTION(PlatformError, platform.processes.startDetached(u"MODPORTADA.EXE"_s, {}, {}));
    QCOMPARE(fake.processes.started.size(), 1);
    QCOMPARE(fake.processes.started.front().arguments, QStringList {u"Presentacion"_s});

    fake.windows.refusingTitles = {u"modBienvenida"_s};
    QVERIFY(!platform.windows.closeWindow(u"modBienvenida"_s, 1s));
    fake.windows.refusingTitles.clear();
    QVERIFY(platform.windows.closeWindow(u"modBienvenida"_s, 1s));
    QVERIFY(!platform.windows.isWindowOpen(u"modBienvenida"_s));
    QCOMPARE(fake.windows.closeRequests, QStringList(2, u"modBienvenida"_s));

    // With a real program folder only existing files start, under the real name rules.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath(u"modInventario"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    fake.processes.requireExistingFile = true;
    platform.processes.startDetached(u"modinventario.exe"_s, {}, folder.path());
    QVERIFY_THROWS_EXCEPTION(PlatformError,
                             platform.processes.startDetached(u"modCaja.exe"_s, {}, folder.path()));

    platform.clock.sleep(250ms);
    QCOMPARE(fake.clock.now(), QDateTime(QDate(2026, 5, 14), QTime(9, 30)).addMSecs(250));
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        return holdLock(argv[2], argv[3]);
    }
    QCoreApplication app(argc, argv);
    TestPlatformServices test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platformservices.moc"
