// A reading probe that the end-to-end tests load into the program under test
// through Qt's generic plugin mechanism (QT_QPA_GENERIC_PLUGINS names it, its
// folder is on QT_PLUGIN_PATH). It changes nothing: whenever a top-level widget
// is shown it appends to the file named by PORTALYX_E2E_PROBE one line for the
// window and one for each named label or button in it, so that a test can tell
// which form a window is and read texts that xdotool cannot:
//   ventana|<pid>|<X window id>|<class>|<objectName>|<title>|<text of a message box>
//   control|<pid>|<X window id>|<objectName>|<text>
//   lugar|<pid>|<X window id>|<objectName>|<x>|<y>|<width>|<height>
// ("lugar": where a named button lies in the window, shown or not yet, for
// controls that the form's design does not place).
// Line breaks inside texts are written as "\n".

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

QString plain(QString text)
{
    return text.replace(u'\n', u"\\n"_s);
}

class Probe : public QObject
{
public:
    explicit Probe(QString path)
        : m_path(std::move(path))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto* window = static_cast<QWidget*>(object);
            if (window->isWindow())
                note(*window);
        }
        return false;
    }

private:
    void note(QWidget& window)
    {
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString id = QString::number(window.winId());
        const auto* box = qobject_cast<QMessageBox*>(&window);
        QStringList lines;
        lines << u"ventana|%1|%2|%3|%4|%5|%6"_s.arg(
            pid, id, QString::fromLatin1(window.metaObject()->className()), window.objectName(),
            plain(window.windowTitle()), box ? plain(box->text()) : QString());
        for (const QWidget* child : window.findChildren<QWidget*>()) {
            if (child->objectName().isEmpty())
                continue;
            if (const auto* label = qobject_cast<const QLabel*>(child))
                lines << u"control|%1|%2|%3|%4"_s.arg(pid, id, child->objectName(), plain(label->text()));
            else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
                lines << u"control|%1|%2|%3|%4"_s.arg(pid, id, child->objectName(), plain(button->text()));
                const QPoint at = button->mapTo(&window, QPoint(0, 0));
                lines << u"lugar|%1|%2|%3|%4|%5|%6|%7"_s.arg(pid, id, child->objectName())
                             .arg(at.x())
                             .arg(at.y())
                             .arg(button->width())
                             .arg(button->height());
            }
        }
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            file.write((lines.join(u'\n') + u'\n').toUtf8());
    }

    QString m_path;
};

} // namespace

class ProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")

public:
    QObject* create(const QString&, const QString&) override
    {
        const QString path = qEnvironmentVariable("PORTALYX_E2E_PROBE");
        if (path.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return nullptr;
        return new Probe(path);
    }
};

#include "probe.moc"
