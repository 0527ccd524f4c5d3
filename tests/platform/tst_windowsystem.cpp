#include "platform/linux/LinuxWindowSystem.h"
#include "XvfbServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The test runs its window owners as separate processes on a private Xvfb server:
// this same binary started with one of these arguments.
namespace helper {

// A Qt window with the given title. Exits 0 when the window was closed, 3 when its
// lifetime ran out.
int showQtWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(argv[2]));
    window.resize(200, 100);
    window.show();
    QTimer::singleShot(30000, &app, [&app] { app.exit(3); });
    return app.exec();
}

// Bare X windows, one per title argument in that order, titled only through
// WM_NAME and without WM_PROTOCOLS, so they do not take the close message.
int showBareWindow(int argc, char** argv)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 2;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    for (int i = 2; i < argc; ++i) {
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(std::strlen(argv[i])), argv[i]);
        xcb_map_window(connection, window);
    }
    xcb_flush(connection);
    QThread::sleep(30);
    xcb_disconnect(connection);
    return 3;
}

} // namespace helper

class TestWindowSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void closesQtWindowOfAnotherProcess();
    void windowWithoutCloseProtocolIsLeftOpen();
    void unknownTitleGivesFalseAtOnce();
    void titlesMatchOnlyWhole();
    void withoutDisplayNothingIsFound();

private:
    // Starts this binary in helper mode on the Xvfb display.
    std::unique_ptr<QProcess> startWindowOwner(const char* mode, const QStringList& titles);

    XvfbServer m_xvfb;
    QByteArray m_skipReason;
};

void TestWindowSystem::initTestCase()
{
    PORTALYX_START_XVFB(m_xvfb, m_skipReason);
}

void TestWindowSystem::cleanupTestCase()
{
    m_xvfb.stop();
}

std::unique_ptr<QProcess> TestWindowSystem::startWindowOwner(const char* mode, const QStringList& titles)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_xvfb.display());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QCoreApplication::applicationFilePath(), QStringList {QString::fromLatin1(mode)} + titles);
    return process;
}

void TestWindowSystem::closesQtWindowOfAnotherProcess()
{
    if (!m_skipReason.isEmpty())
        QSKIP(m_skipReason.constData());
    const QString title = u"modInventario — Stock ñ"_s;
    LinuxWindowSystem windows(m_xvfb.display());
    QVERIFY(!windows.isWindowOpen(title));

    const auto owner = startWindowOwner("--qt-window", {title});
    QVERIFY(owner->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(windows.isWindowOpen(title), 15000);
    // Exact titles only.
    QVERIFY(!windows.isWindowOpen(u"modInventario"_s));
    QVERIFY(!windows.isWindowOpen(u"MODINVENTARIO — STOCK Ñ"_s));

    QVERIFY(windows.closeWindow(title, 5s));
    QVERIFY(!windows.isWindowOpen(title));
    QVERIFY(owner->waitForFinished(10000));
    QCOMPARE(owner->exitStatus(), QProcess::NormalExit);
    QCOMPARE(owner->exitCode(), 0); // closed, not timed out
}

void TestWindowSystem::windowWithoutCloseProtocolIsLeftOpen()
{
    if (!m_skipReason.isEmpty())
        QSKIP(m_skipReason.constData());
    const QString title = u"modPortada"_s;
    LinuxWindowSystem windows(m_xvfb.display());
    const auto owner = startWindowOwner("--bare-window", {title});
    QVERIFY(owner->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(windows.isWindowOpen(title), 15000);

    QVERIFY(!windows.closeWindow(title, 200ms));
    QVERIFY(windows.isWindowOpen(title));
    QCOMPARE(owner->state(), QProcess::Running); // never killed

    owner->kill();
    QVERIFY(owner->waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!windows.isWindowOpen(title), 10000);
}

void TestWindowSystem::unknownTitleGivesFalseAtOnce()
{
    if (!m_skipReason.isEmpty())
        QSKIP(m_skipReason.constData());
    LinuxWindowSystem windows(m_xvfb.display());
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(!windows.closeWindow(u"modBienvenida"_s, 120s));
    // Nothing to wait for: the call must not sit out its timeout.
    QVERIFY(elapsed.elapsed() < 60000);
    QVERIFY(!windows.isWindowOpen(u"modBienvenida"_s));
}

void TestWindowSystem::titlesMatchOnlyWhole()
{
    if (!m_skipReason.isEmpty())
        QSKIP(m_skipReason.constData());
    LinuxWindowSystem windows(m_xvfb.display());
    // A window without a title, then one to wait for: once the second is
    // found the first exists too.
    const auto untitled = startWindowOwner("--bare-window", {QString(), u"modTestigo"_s});
    // A title longer than one read of a window property, and one made of
    // characters that are special elsewhere (patterns, quotes, paths).
    const QString longTitle = u"Ventana ñ|%_* "_s.repeated(400);
    const QString oddTitle = u"mod%_'\"|=*?\\..\\/x"_s;
    const auto longOwner = startWindowOwner("--qt-window", {longTitle});
    const auto oddOwner = startWindowOwner("--qt-window", {oddTitle});
    QVERIFY(untitled->waitForStarted(10000));
    QVERIFY(longOwner->waitForStarted(10000));
    QVERIFY(oddOwner->waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(windows.isWindowOpen(u"modTestigo"_s), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(windows.isWindowOpen(longTitle), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(windows.isWindowOpen(oddTitle), 15000);

    // An empty title names no window, not even the untitled one.
    QVERIFY(!windows.isWindowOpen(QString()));
    QVERIFY(!windows.isWindowOpen(u""_s));
    QVERIFY(!windows.closeWindow(QString(), 200ms));
    // The beginning of a long title is not the title.
    QVERIFY(!windows.isWindowOpen(longTitle.left(4096)));
    QVERIFY(!windows.isWindowOpen(longTitle.left(1024)));
    QVERIFY(!windows.isWindowOpen(longTitle.chopped(1)));
    // Pattern characters match only themselves.
    QVERIFY(!windows.isWindowOpen(u"mod%"_s));
    QVERIFY(!windows.isWindowOpen(u"mod__'\"|=*?\\..\\/x"_s));

    QVERIFY(windows.closeWindow(longTitle, 5s));
    QVERIFY(longOwner->waitForFinished(10000));
    QCOMPARE(longOwner->exitCode(), 0);
    QVERIFY(windows.isWindowOpen(oddTitle)); // untouched
    QVERIFY(windows.closeWindow(oddTitle, 5s));
    QVERIFY(oddOwner->waitForFinished(10000));
    QCOMPARE(oddOwner->exitCode(), 0);

    untitled->kill();
    QVERIFY(untitled->waitForFinished(10000));
}

void TestWindowSystem::withoutDisplayNothingIsFound()
{
    const QByteArray saved = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    LinuxWindowSystem fromEnvironment;
    const bool open = fromEnvironment.isWindowOpen(u"modPortada"_s);
    const bool closed = fromEnvironment.closeWindow(u"modPortada"_s, 1s);
    if (!saved.isNull())
        qputenv("DISPLAY", saved);
    QVERIFY(!open);
    QVERIFY(!closed);

    // A display that does not exist behaves the same.
    LinuxWindowSystem missing(u":987"_s);
    QVERIFY(!missing.isWindowOpen(u"modPortada"_s));
    QVERIFY(!missing.closeWindow(u"modPortada"_s, 1s));
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--qt-window") == 0)
        return helper::showQtWindow(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--bare-window") == 0)
        return helper::showBareWindow(argc, argv);
    QCoreApplication app(argc, argv);
    TestWindowSystem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsystem.moc"
