#include "XvfbServer.h"
#include "platform/linux/LinuxWindowSystem.h"

#include <cstring>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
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

// A bare X window titled only through WM_NAME and without WM_PROTOCOLS, so it
// does not take the close message.
int showBareWindow(char** argv)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 2;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(std::strlen(argv[2])), argv[2]);
    xcb_map_window(connection, window);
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
    void withoutDisplayNothingIsFound();

private:
    // Starts this binary in helper mode on the Xvfb display.
    std::unique_ptr<QProcess> startWindowOwner(const char* mode, const QString& title);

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

std::unique_ptr<QProcess> TestWindowSystem::startWindowOwner(const char* mode, const QString& title)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_xvfb.display());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), title});
    return process;
}

void TestWindowSystem::closesQtWindowOfAnotherProcess()
{
    if (!m_skipReason.isEmpty())
        QSKIP(m_skipReason.constData());
    const QString title = u"modInventario — Stock ñ"_s;
    LinuxWindowSystem windows(m_xvfb.display());
    QVERIFY(!windows.isWindowOpen(title));

    const auto owner = startWindowOwner("--qt-window", title);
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
    const auto owner = startWindowOwner("--bare-window", title);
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
    if (argc == 3 && std::strcmp(argv[1], "--bare-window") == 0)
        return helper::showBareWindow(argv);
    QCoreApplication app(argc, argv);
    TestWindowSystem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsystem.moc"
