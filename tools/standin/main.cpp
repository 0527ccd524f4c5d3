// A stand-in for every executable of the suite that Portalyx starts. Installed
// under a module's name (a link "modInventario.exe" to this program) it shows a
// window titled with that name without ".exe", lists the window for this
// terminal in navegacionventanas while it is open, and ends when the window is
// closed, by the user or by the window manager's close request.
//
// Command line:  <module> <caption> <data-source name>
// PORTALYX_STANDIN_LOG=<file>: each start appends "<name>|<caption>|<data source>".

#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "components/DataConnector.h"
#include "components/ModuleLauncher.h"
#include "components/SuiteUtil.h"
#include "db/Connection.h"
#include "db/OdbcDataSources.h"
#include "platform/linux/LinuxPlatform.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// The module's name: the file name it was started under, without ".exe".
QString moduleName(const char* argv0)
{
    QString name = QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
    if (name.endsWith(u".exe"_s, Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

void appendToLog(const QString& line)
{
    const QString path = qEnvironmentVariable("PORTALYX_STANDIN_LOG");
    if (path.isEmpty())
        return;
    QFile log(path);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        log.write((line + u"\n"_s).toUtf8());
}

// The stand-in never asks the user for display settings.
class NoChoices : public ChoicePresenter
{
public:
    std::optional<int> choose(const ChoiceRequest&) override { return std::nullopt; }
};

// Opens `connection` on the database named by the data source; the text
// returned says what happened, for the window.
QString openShopDatabase(Connection& connection, const QString& dataSource)
{
    if (dataSource.isEmpty())
        return u"Sin origen de datos: no se abre la base de datos."_s;
    const auto attributes = OdbcDataSources::readDataSource(dataSource);
    if (!attributes)
        return u"No existe el origen de datos «"_s + dataSource + u"»."_s;
    ConnectionParams params;
    try {
        params = OdbcDataConnector::paramsFromDataSource(*attributes);
        connection.open(params);
    } catch (const Error& error) {
        QString text = error.text();
        if (!params.password.isEmpty())
            text.replace(params.password, u"***"_s);
        return u"No se ha podido abrir la base de datos: "_s + text;
    }
    return u"Base de datos abierta."_s;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString name = moduleName(argv[0]);
    const QString caption = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString dataSource = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    appendToLog(name + u"|"_s + caption + u"|"_s + dataSource);

    // The program folder is the one the module was started from, where its
    // link lies (not the folder of this program's own file).
    const QString programFolder = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
    LinuxPlatform linuxPlatform(name, programFolder);
    Platform platform = linuxPlatform.platform();
    const InstallationSettings settings(programFolder);
    NoChoices noChoices;
    TerminalSuiteUtil suiteUtil(platform, settings, noChoices);
    const QString terminal = suiteUtil.TerminalIdentifier();

    Connection connection;
    QString databaseStatus = openShopDatabase(connection, dataSource);
    bool listed = false;
    if (connection.isOpen()) {
        try {
            WindowRegistry::add(connection, terminal, name);
            listed = true;
        } catch (const Error& error) {
            databaseStatus = u"No se ha podido anotar la ventana: "_s + error.text();
        }
    }

    QWidget window;
    window.setWindowTitle(name);
    auto* layout = new QVBoxLayout(&window);
    auto* title = new QLabel(name, &window);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    layout->addWidget(new QLabel(u"Módulo de sustitución de la suite."_s, &window));
    layout->addWidget(new QLabel(u"Título: "_s + caption, &window));
    layout->addWidget(new QLabel(u"Origen de datos: "_s + dataSource, &window));
    layout->addWidget(new QLabel(u"Terminal: "_s + terminal, &window));
    auto* status = new QLabel(databaseStatus, &window);
    status->setWordWrap(true);
    layout->addWidget(status);
    auto* close = new QPushButton(u"Cerrar"_s, &window);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
    layout->addWidget(close);
    window.resize(420, 240);
    window.show();

    const int result = app.exec();
    if (listed) {
        try {
            WindowRegistry::remove(connection, terminal, name);
        } catch (const Error& error) {
            qWarning("%s", error.what());
        }
    }
    return result;
}
