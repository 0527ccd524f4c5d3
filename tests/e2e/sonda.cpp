// A reading probe that the end-to-end tests load into the program under test
// through Qt's generic plugin mechanism (QT_QPA_GENERIC_PLUGINS names it, its
// folder is on QT_PLUGIN_PATH). It changes nothing: whenever a top-level widget
// is shown it appends to the file named by PORTALYX_E2E_SONDA one line for the
// window and one for each named label or button in it, so that a test can tell
// which form a window is and read texts that xdotool cannot:
//   ventana|<pid>|<X window id>|<class>|<objectName>|<title>|<text of a message box>
//   control|<pid>|<X window id>|<objectName>|<text>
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

QString plano(QString texto)
{
    return texto.replace(u'\n', u"\\n"_s);
}

class Sonda : public QObject
{
public:
    explicit Sonda(QString ruta)
        : m_path(std::move(ruta))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
            auto* ventana = static_cast<QWidget*>(objeto);
            if (ventana->isWindow())
                anotar(*ventana);
        }
        return false;
    }

private:
    void anotar(QWidget& ventana)
    {
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString id = QString::number(ventana.winId());
        const auto* caja = qobject_cast<QMessageBox*>(&ventana);
        QStringList lineas;
        lineas << u"ventana|%1|%2|%3|%4|%5|%6"_s.arg(
            pid, id, QString::fromLatin1(ventana.metaObject()->className()), ventana.objectName(),
            plano(ventana.windowTitle()), caja ? plano(caja->text()) : QString());
        for (const QWidget* hijo : ventana.findChildren<QWidget*>()) {
            if (hijo->objectName().isEmpty())
                continue;
            if (const auto* etiqueta = qobject_cast<const QLabel*>(hijo))
                lineas << u"control|%1|%2|%3|%4"_s.arg(pid, id, hijo->objectName(), plano(etiqueta->text()));
            else if (const auto* boton = qobject_cast<const QAbstractButton*>(hijo))
                lineas << u"control|%1|%2|%3|%4"_s.arg(pid, id, hijo->objectName(), plano(boton->text()));
        }
        QFile archivo(m_path);
        if (archivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            archivo.write((lineas.join(u'\n') + u'\n').toUtf8());
    }

    QString m_path;
};

} // namespace

class SondaPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "sonda.json")

public:
    QObject* create(const QString&, const QString&) override
    {
        const QString ruta = qEnvironmentVariable("PORTALYX_E2E_SONDA");
        if (ruta.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return nullptr;
        return new Sonda(ruta);
    }
};

#include "sonda.moc"
