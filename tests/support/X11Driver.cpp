#include "X11Driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// Longest a single xdotool call may take (a --sync wait included).
constexpr int kCallTimeoutMs = 10000;

QString windowId(X11Driver::Window window)
{
    return QString::number(window);
}

} // namespace

X11Driver::X11Driver(QString display)
    : m_display(std::move(display))
{ }

bool X11Driver::installed()
{
    return QFileInfo(program()).isExecutable();
}

QString X11Driver::run(const QStringList& arguments, bool* ok, Errors errors) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_display);
    process.setProcessEnvironment(environment);
    process.start(program(), arguments);
    bool finished = process.waitForFinished(kCallTimeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished(2000);
    }
    const bool success = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!success && errors == Errors::Record) {
        m_error = u"xdotool "_s + arguments.join(u' ')
            + (finished ? u" failed: "_s + QString::fromUtf8(process.readAllStandardError()).trimmed()
                        : u" did not answer within %1 ms"_s.arg(kCallTimeoutMs));
    }
    if (ok)
        *ok = success;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<X11Driver::Window> X11Driver::windows() const
{
    // An empty pattern matches every window; search answers 1 when none is visible.
    const QString output = run({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u""_s});
    QList<Window> found;
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        bool number = false;
        const Window window = line.trimmed().toULongLong(&number);
        if (number)
            found.append(window);
    }
    return found;
}

QList<X11Driver::Window> X11Driver::windowsTitled(const QString& wanted) const
{
    QList<Window> found;
    for (Window window : windows()) {
        if (title(window) == wanted)
            found.append(window);
    }
    return found;
}

QList<X11Driver::Window> X11Driver::windowsOf(qint64 pid) const
{
    QList<Window> found;
    for (Window window : windows()) {
        bool ok = false;
        const QString owner = run({u"getwindowpid"_s, windowId(window)}, &ok).trimmed();
        if (ok && owner.toLongLong() == pid)
            found.append(window);
    }
    return found;
}

QString X11Driver::title(Window window) const
{
    bool ok = false;
    QString name = run({u"getwindowname"_s, windowId(window)}, &ok);
    if (!ok)
        return {};
    if (name.endsWith(u'\n'))
        name.chop(1);
    return name;
}

QRect X11Driver::geometry(Window window) const
{
    bool ok = false;
    const QString output = run({u"getwindowgeometry"_s, u"--shell"_s, windowId(window)}, &ok);
    if (!ok)
        return {};
    int x = 0, y = 0, width = 0, height = 0;
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QString key = line.section(u'=', 0, 0);
        const int value = line.section(u'=', 1).toInt();
        if (key == u"X")
            x = value;
        else if (key == u"Y")
            y = value;
        else if (key == u"WIDTH")
            width = value;
        else if (key == u"HEIGHT")
            height = value;
    }
    return QRect(x, y, width, height);
}

bool X11Driver::raise(Window window)
{
    bool ok = false;
    run({u"windowraise"_s, windowId(window)}, &ok, Errors::Record);
    return ok;
}

bool X11Driver::focus(Window window)
{
    bool ok = false;
    run({u"windowfocus"_s, u"--sync"_s, windowId(window)}, &ok, Errors::Record);
    return ok;
}

bool X11Driver::click(QPoint point)
{
    bool ok = false;
    // The short pause lets the program see the pointer arrive before the press
    // (--sync would wait forever when the pointer is already there).
    run({u"mousemove"_s, QString::number(point.x()), QString::number(point.y()), u"sleep"_s, u"0.1"_s,
         u"click"_s, u"1"_s},
        &ok, Errors::Record);
    return ok;
}

bool X11Driver::type(const QString& text)
{
    bool ok = false;
    run({u"type"_s, u"--delay"_s, u"30"_s, u"--"_s, text}, &ok, Errors::Record);
    return ok;
}

bool X11Driver::key(const QString& keys)
{
    bool ok = false;
    run({u"key"_s, u"--clearmodifiers"_s, keys}, &ok, Errors::Record);
    return ok;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(100);
    }
    return true;
}
