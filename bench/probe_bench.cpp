// A measuring probe that the benchmarks load into the program under test and
// into the minimal Qt window alike, through Qt's generic plugin mechanism
// (QT_QPA_GENERIC_PLUGINS names it, its folder is on QT_PLUGIN_PATH). It only
// watches, except where a mode says what it drives. Lines go to the file named
// by PORTALYX_BENCH_SALIDA; PORTALYX_BENCH_MODO chooses what it does:
//   primera  at the first paint of a top-level window, notes the window's
//            object name ("primera|<name>") and ends the process once that
//            paint has been flushed, so the process's run time is the time
//            from launch to the first window painted.
//   tira     once the window named by PORTALYX_BENCH_VENTANA is painted, notes
//            "listo|<pid>|<resident kB>" (after that first paint), waits until the file named like the
//            output file plus ".seguir" appears (the idle time is measured from
//            outside meanwhile; the wait is an inotify watch, no wake-ups;
//            whenever the file named like the output file plus ".contar"
//            appears, it notes "expiraciones|<n>", the expiries of the
//            strip's timer so far, and removes that file),
//            notes the resident memory,
//            then fires the strip's timer (the QTimer named tmrImagenes) by
//            timer events, as its own expiries would, until the strip has
//            swapped its frames PORTALYX_BENCH_CAMBIOS times, notes the
//            resident memory again and ends the process.
//   clic     once that window is painted and PORTALYX_BENCH_REPOSO seconds
//            later (at least 1.5 s), clicks the button named by
//            PORTALYX_BENCH_BOTON PORTALYX_BENCH_CLICS times, 1.5 s apart, and
//            notes "clic|<CLOCK_REALTIME ns>" just before each click; the module
//            started notes its own start (see modulo_reloj.cpp).

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGenericPlugin>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

#include <ctime>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

qint64 nowNs()
{
    timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 residentKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class BenchProbe : public QObject
{
public:
    BenchProbe()
        : m_output(qEnvironmentVariable("PORTALYX_BENCH_SALIDA"))
        , m_mode(qEnvironmentVariable("PORTALYX_BENCH_MODO", u"primera"_s))
        , m_window(qEnvironmentVariable("PORTALYX_BENCH_VENTANA"))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (m_seen || event->type() != QEvent::Paint || !object->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(object);
        if (!window->isWindow())
            return false;
        if (m_mode == u"primera") {
            m_seen = true;
            note(u"primera|"_s + window->objectName());
            // Queued: runs once this paint has been flushed to the screen.
            QMetaObject::invokeMethod(
                this, [] { ::_exit(0); }, Qt::QueuedConnection);
        } else if (m_window.isEmpty() || window->objectName() == m_window) {
            m_seen = true;
            m_goal = window;
            // Noted once this paint is done: the paint itself fills the window's
            // backing store (width x height x 4 bytes), which belongs to the start.
            QMetaObject::invokeMethod(
                this,
                [this] { note(u"listo|%1|%2"_s.arg(QCoreApplication::applicationPid()).arg(residentKb())); },
                Qt::QueuedConnection);
            if (m_mode == u"tira") {
                if (auto* timer = window->findChild<QTimer*>(u"tmrImagenes"_s))
                    connect(timer, &QTimer::timeout, this, [this] { ++m_expiries; });
                waitContinue();
            } else if (m_mode == u"clic")
                QTimer::singleShot(qMax(1500, qEnvironmentVariableIntValue("PORTALYX_BENCH_REPOSO") * 1000),
                                   this, [this] { press(); });
        }
        return false;
    }

private:
    void note(const QString& line)
    {
        QFile file(m_output);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            file.write((line + u'\n').toUtf8());
    }

    void finish(const QString& error = {})
    {
        if (!error.isEmpty())
            note(u"error|"_s + error);
        note(u"fin"_s);
        ::_exit(error.isEmpty() ? 0 : 1);
    }

    void waitContinue()
    {
        const QString proceed = m_output + u".seguir"_s;
        auto* watcher = new QFileSystemWatcher({QFileInfo(proceed).absolutePath()}, this);
        connect(watcher, &QFileSystemWatcher::directoryChanged, this, [this, watcher, proceed] {
            if (QFile::remove(m_output + u".contar"_s))
                note(u"expiraciones|%1"_s.arg(m_expiries));
            if (!QFileInfo::exists(proceed))
                return;
            QObject::disconnect(watcher, nullptr, this, nullptr);
            watcher->deleteLater();
            moveStrip();
        });
    }

    void moveStrip()
    {
        note(u"rss_reposo|%1"_s.arg(residentKb()));
        if (!m_goal)
            return finish(u"la ventana se ha cerrado"_s);
        auto* timer = m_goal->findChild<QTimer*>(u"tmrImagenes"_s);
        QWidget* frames[2]
            = {m_goal->findChild<QWidget*>(u"frIMG1"_s), m_goal->findChild<QWidget*>(u"frIMG2"_s)};
        if (!timer || !frames[0] || !frames[1])
            return finish(u"no se encuentra la tira de fotos"_s);
        const int changes = qMax(1, qEnvironmentVariableIntValue("PORTALYX_BENCH_CAMBIOS"));
        int doneItems = 0;
        qint64 shots = 0;
        int x[2] = {frames[0]->x(), frames[1]->x()};
        while (doneItems < changes) {
            if (!timer->isActive())
                return finish(u"el temporizador de la tira está parado"_s);
            QTimerEvent expiry(timer->timerId());
            QCoreApplication::sendEvent(timer, &expiry);
            ++shots;
            bool change = false;
            for (int i = 0; i < 2; ++i) {
                // A frame that goes back to the right has gone behind the other one.
                change = change || frames[i]->x() > x[i];
                x[i] = frames[i]->x();
            }
            if (change)
                ++doneItems;
            // Paint now and then, and at every swap, as the screen would.
            if (change || shots % 16 == 0)
                QCoreApplication::processEvents();
        }
        note(u"disparos|%1"_s.arg(shots));
        note(u"rss_tira|%1"_s.arg(residentKb()));
        finish();
    }

    void press()
    {
        auto* button = m_goal
            ? m_goal->findChild<QAbstractButton*>(qEnvironmentVariable("PORTALYX_BENCH_BOTON"))
            : nullptr;
        if (!button)
            return finish(u"no se encuentra el botón"_s);
        note(u"clic|%1"_s.arg(nowNs()));
        button->click();
        if (++m_clicks >= qMax(1, qEnvironmentVariableIntValue("PORTALYX_BENCH_CLICS")))
            QTimer::singleShot(1500, this, [this] { finish(); });
        else
            QTimer::singleShot(1500, this, [this] { press(); });
    }

    QString m_output;
    QString m_mode;
    QString m_window;
    bool m_seen = false;
    QPointer<QWidget> m_goal;
    int m_clicks = 0;
    qint64 m_expiries = 0;
};

} // namespace

class BenchProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe_bench.json")

public:
    QObject* create(const QString&, const QString&) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return nullptr;
        return new BenchProbe;
    }
};

#include "probe_bench.moc"
