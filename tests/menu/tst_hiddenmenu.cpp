#include "gui/Carousel.h"
#include "gui/FormTimers.h"
#include "gui/PictureStrip.h"
#include "menu/ui/FrmPrincipal.h"
#include "platform/linux/LinuxWindowVisibility.h"
#include "TestEnvironment.h"
#include "XvfbServer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;
using Sight = WindowVisibility::Sight;

namespace {

QStringList namesOf(const QList<QTimer*>& timers)
{
    QStringList names;
    for (const QTimer* timer : timers)
        names.append(timer->objectName());
    return names;
}

QList<QTimer*> activeTimers(QWidget& form)
{
    QList<QTimer*> active;
    for (QTimer* timer : form.findChildren<QTimer*>()) {
        if (timer->isActive())
            active.append(timer);
    }
    return active;
}

QList<int> framesX(FrmPrincipal& menu)
{
    return {menu.findChild<QWidget*>(u"frIMG1"_s)->x(), menu.findChild<QWidget*>(u"frIMG2"_s)->x()};
}

// Starts or ends the X server's screen saver, as its timeout or its end would.
bool forceScreenSaver(bool on)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = !xcb_connection_has_error(connection);
    if (ok) {
        // Checked: the server has acted on it before the connection closes.
        std::free(xcb_request_check(connection,
                                    xcb_force_screen_saver_checked(
                                        connection, on ? XCB_SCREEN_SAVER_ACTIVE : XCB_SCREEN_SAVER_RESET)));
    }
    xcb_disconnect(connection);
    return ok;
}

} // namespace

class TestHiddenMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every timer of the menu stops while its window cannot be seen, and those
    // that ran start again when it shows; one that was idle stays idle.
    void timersStopWhileUnseen_data()
    {
        QTest::addColumn<Sight>("sight");
        QTest::newRow("tapada") << Sight::Covered;
        QTest::newRow("minimizada") << Sight::Minimized;
        QTest::newRow("pantalla apagada") << Sight::Blanked;
    }
    void timersStopWhileUnseen()
    {
        QFETCH(Sight, sight);
        TestEnvironment t(Backend::SQLite);
        FrmPrincipal menu(t.environment);
        menu.show();
        QCOMPARE(t.fake.visibility.watched.size(), 1);

        QTimer* idle = menu.findChild<QTimer*>(u"tmrAvisos"_s);
        QVERIFY(idle);
        for (QTimer* timer : menu.findChildren<QTimer*>()) {
            if (timer != idle)
                timer->start();
        }
        const QStringList running = namesOf(activeTimers(menu));
        for (const QString& name : {u"tmrImagenes"_s, u"tmrMovBoton"_s, u"tmrAyuda"_s})
            QVERIFY2(running.contains(name), qPrintable(running.join(u' ')));

        t.fake.visibility.report(sight);
        QVERIFY(menu.timers().paused());
        QCOMPARE(namesOf(activeTimers(menu)), QStringList());

        t.fake.visibility.report(Sight::Seen);
        QVERIFY(!menu.timers().paused());
        QStringList after = namesOf(activeTimers(menu));
        QStringList before = running;
        after.sort();
        before.sort();
        QCOMPARE(after, before);
        QVERIFY(!idle->isActive());
    }

    // The strip goes on where it was: the pause's ticks gone by before the
    // window was covered still count, nothing moves while covered, and the
    // first expiry after it shows again is one step, with no burst.
    void stripResumesWhereItWas()
    {
        TestEnvironment t(Backend::SQLite);
        QElapsedTimer sinceStart;
        sinceStart.start();
        FrmPrincipal menu(t.environment);
        menu.show();
        PictureStrip& strip = menu.strip();
        QCOMPARE(strip.tmrImagenes().interval(), 502 * Carousel::kIntervalMs);
        // A coarse timer may fire a twentieth of its interval early or late,
        // so the ticks gone by are known within that slack.
        QTest::qWait(40 * Carousel::kIntervalMs);
        const int slack = 502 / 20 + 1;

        const QList<int> x = framesX(menu);
        t.fake.visibility.report(Sight::Covered);
        const int gone = strip.carousel().PausaCarrusel();
        QVERIFY2(gone >= 1 && gone <= sinceStart.elapsed() / Carousel::kIntervalMs + slack,
                 qPrintable(QString::number(gone)));
        QVERIFY(!strip.tmrImagenes().isActive());
        QCOMPARE(framesX(menu), x);

        t.fake.visibility.report(Sight::Seen);
        QVERIFY(strip.tmrImagenes().isActive());
        QCOMPARE(strip.tmrImagenes().interval(), (502 - gone) * Carousel::kIntervalMs);
        QCOMPARE(strip.carousel().PausaCarrusel(), gone);
        QCOMPARE(framesX(menu), x);
        strip.onExpiry();
        QCOMPARE(framesX(menu)[0], x[0] - 1);

        // Covered while the pair slides: one tick per expiry, again after it shows.
        t.fake.visibility.report(Sight::Blanked);
        QCOMPARE(framesX(menu)[0], x[0] - 1);
        t.fake.visibility.report(Sight::Seen);
        QCOMPARE(strip.tmrImagenes().interval(), Carousel::kIntervalMs);
        strip.onExpiry();
        QCOMPARE(framesX(menu)[0], x[0] - 2);
    }

    // The real menu on an X server: under another window, unmapped, or with
    // the screen saver on, its strip takes no step (its timer is stopped, so
    // none can come however long it stays so); uncovered, it slides on from
    // the same frame. Runs itself again on a private Xvfb.
    void realMenuOnX()
    {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            XvfbServer xvfb;
            QByteArray skipReason;
            PORTALYX_START_XVFB(xvfb, skipReason);
            if (!skipReason.isEmpty())
                QSKIP(skipReason.constData());
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
            environment.insert(u"DISPLAY"_s, xvfb.display());
            environment.remove(u"WAYLAND_DISPLAY"_s);
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {u"realMenuOnX"_s});
            const bool ended = child.waitForFinished(90000);
            if (!ended)
                child.kill();
            const QByteArray output = child.readAll();
            QVERIFY2(ended, output.constData());
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
            QVERIFY2(output.contains("PASS   : TestHiddenMenu::realMenuOnX"), output.constData());
            return;
        }

        TestEnvironment t(Backend::SQLite);
        LinuxWindowVisibility x11;
        const Platform fake = t.fake.platform();
        const Platform platform {fake.singleInstance, fake.product, fake.regionalSettings,
                                 fake.windows,        fake.shell,   fake.processes,
                                 fake.clock,          fake.screen,  fake.workstation,
                                 fake.touch,          x11};
        const Environment& te = t.environment;
        Environment e {te.run,        te.conn,    platform,    te.settings, te.messages,
                       te.components, te.windows, te.pictures, te.icons};
        FrmPrincipal menu(e);
        menu.move(0, 0);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        PictureStrip& strip = menu.strip();
        QTimer& timer = strip.tmrImagenes();
        // Past the pause: the pair slides, one step per tick.
        strip.onExpiry();
        QSignalSpy steps(&timer, &QTimer::timeout);
        QTRY_VERIFY_WITH_TIMEOUT(steps.count() >= 5, 5000);

        QWidget cover;
        cover.setWindowTitle(u"Otra ventana"_s);
        cover.setGeometry(0, 0, menu.frameGeometry().width() + 40, menu.frameGeometry().height() + 40);
        // Where the strip stood while it could not be seen.
        QList<int> pausedAt;
        const auto unseenFor = [&](const char* how) {
            QTRY_VERIFY2_WITH_TIMEOUT(!timer.isActive(), how, 5000);
            QVERIFY2(menu.timers().paused(), how);
            pausedAt = framesX(menu);
            steps.clear();
            QTest::qWait(1500);
            QVERIFY2(steps.isEmpty(), how);
            QCOMPARE(framesX(menu), pausedAt);
        };
        // The first expiry after it shows again takes one step from there.
        const auto seenAgain = [&](const char* how) {
            QList<int> atFirst;
            const auto first = connect(&timer, &QTimer::timeout, &menu, [&] {
                if (atFirst.isEmpty())
                    atFirst = framesX(menu);
            });
            // Bounds wide enough for the sanitizer build's slower steps.
            QTRY_VERIFY2_WITH_TIMEOUT(!atFirst.isEmpty(), how, 15000);
            disconnect(first);
            QCOMPARE(atFirst[0], pausedAt[0] - 1);
            QTRY_VERIFY2_WITH_TIMEOUT(steps.count() >= 5, how, 15000);
        };

        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        unseenFor("tapada");
        if (QTest::currentTestFailed())
            return;
        cover.hide();
        seenAgain("destapada");
        if (QTest::currentTestFailed())
            return;

        QVERIFY(forceScreenSaver(true));
        unseenFor("pantalla apagada");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(forceScreenSaver(false));
        seenAgain("pantalla encendida");
        if (QTest::currentTestFailed())
            return;

        menu.hide();
        unseenFor("sin mapear");
        if (QTest::currentTestFailed())
            return;
        menu.show();
        seenAgain("mapeada de nuevo");
    }
};

QTEST_MAIN(TestHiddenMenu)
#include "tst_hiddenmenu.moc"
