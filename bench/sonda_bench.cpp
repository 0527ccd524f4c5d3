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
//            outside meanwhile; the wait is an inotify watch, no wake-ups),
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

qint64 ahoraNs()
{
    timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 residenteKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linea : status.readAll().split('\n')) {
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class SondaBench : public QObject
{
public:
    SondaBench()
        : m_output(qEnvironmentVariable("PORTALYX_BENCH_SALIDA"))
        , m_modo(qEnvironmentVariable("PORTALYX_BENCH_MODO", u"primera"_s))
        , m_window(qEnvironmentVariable("PORTALYX_BENCH_VENTANA"))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (m_seen || evento->type() != QEvent::Paint || !objeto->isWidgetType())
            return false;
        auto* ventana = static_cast<QWidget*>(objeto);
        if (!ventana->isWindow())
            return false;
        if (m_modo == u"primera") {
            m_seen = true;
            anotar(u"primera|"_s + ventana->objectName());
            // Queued: runs once this paint has been flushed to the screen.
            QMetaObject::invokeMethod(
                this, [] { ::_exit(0); }, Qt::QueuedConnection);
        } else if (m_window.isEmpty() || ventana->objectName() == m_window) {
            m_seen = true;
            m_goal = ventana;
            // Noted once this paint is done: the paint itself fills the window's
            // backing store (width x height x 4 bytes), which belongs to the start.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    anotar(u"listo|%1|%2"_s.arg(QCoreApplication::applicationPid()).arg(residenteKb()));
                },
                Qt::QueuedConnection);
            if (m_modo == u"tira")
                esperarSeguir();
            else if (m_modo == u"clic")
                QTimer::singleShot(qMax(1500, qEnvironmentVariableIntValue("PORTALYX_BENCH_REPOSO") * 1000),
                                   this, [this] { pulsar(); });
        }
        return false;
    }

private:
    void anotar(const QString& linea)
    {
        QFile archivo(m_output);
        if (archivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            archivo.write((linea + u'\n').toUtf8());
    }

    void terminar(const QString& error = {})
    {
        if (!error.isEmpty())
            anotar(u"error|"_s + error);
        anotar(u"fin"_s);
        ::_exit(error.isEmpty() ? 0 : 1);
    }

    void esperarSeguir()
    {
        const QString seguir = m_output + u".seguir"_s;
        auto* vigia = new QFileSystemWatcher({QFileInfo(seguir).absolutePath()}, this);
        connect(vigia, &QFileSystemWatcher::directoryChanged, this, [this, vigia, seguir] {
            if (!QFileInfo::exists(seguir))
                return;
            QObject::disconnect(vigia, nullptr, this, nullptr);
            vigia->deleteLater();
            moverTira();
        });
    }

    void moverTira()
    {
        anotar(u"rss_reposo|%1"_s.arg(residenteKb()));
        if (!m_goal)
            return terminar(u"la ventana se ha cerrado"_s);
        auto* temporizador = m_goal->findChild<QTimer*>(u"tmrImagenes"_s);
        QWidget* marcos[2]
            = {m_goal->findChild<QWidget*>(u"frIMG1"_s), m_goal->findChild<QWidget*>(u"frIMG2"_s)};
        if (!temporizador || !marcos[0] || !marcos[1])
            return terminar(u"no se encuentra la tira de fotos"_s);
        const int cambios = qMax(1, qEnvironmentVariableIntValue("PORTALYX_BENCH_CAMBIOS"));
        int hechos = 0;
        qint64 disparos = 0;
        int x[2] = {marcos[0]->x(), marcos[1]->x()};
        while (hechos < cambios) {
            if (!temporizador->isActive())
                return terminar(u"el temporizador de la tira está parado"_s);
            QTimerEvent expiracion(temporizador->timerId());
            QCoreApplication::sendEvent(temporizador, &expiracion);
            ++disparos;
            bool cambio = false;
            for (int i = 0; i < 2; ++i) {
                // A frame that goes back to the right has gone behind the other one.
                cambio = cambio || marcos[i]->x() > x[i];
                x[i] = marcos[i]->x();
            }
            if (cambio)
                ++hechos;
            // Paint now and then, and at every swap, as the screen would.
            if (cambio || disparos % 16 == 0)
                QCoreApplication::processEvents();
        }
        anotar(u"disparos|%1"_s.arg(disparos));
        anotar(u"rss_tira|%1"_s.arg(residenteKb()));
        terminar();
    }

    void pulsar()
    {
        auto* boton = m_goal
            ? m_goal->findChild<QAbstractButton*>(qEnvironmentVariable("PORTALYX_BENCH_BOTON"))
            : nullptr;
        if (!boton)
            return terminar(u"no se encuentra el botón"_s);
        anotar(u"clic|%1"_s.arg(ahoraNs()));
        boton->click();
        if (++m_clicks >= qMax(1, qEnvironmentVariableIntValue("PORTALYX_BENCH_CLICS")))
            QTimer::singleShot(1500, this, [this] { terminar(); });
        else
            QTimer::singleShot(1500, this, [this] { pulsar(); });
    }

    QString m_output;
    QString m_modo;
    QString m_window;
    bool m_seen = false;
    QPointer<QWidget> m_goal;
    int m_clicks = 0;
};

} // namespace

class SondaBenchPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "sonda_bench.json")

public:
    QObject* create(const QString&, const QString&) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return nullptr;
        return new SondaBench;
    }
};

#include "sonda_bench.moc"
