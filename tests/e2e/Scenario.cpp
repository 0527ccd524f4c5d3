#include "Scenario.h"

#include "db/Connection.h"
#include "platform/linux/LinuxSingleInstance.h"
#include "TestDatabases.h"
#include "UiDesign.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <signal.h>

using namespace Qt::StringLiterals;

namespace {

// The tools the scenes use, from the build tree.
const QString kDemoShop = QStringLiteral(PORTALYX_E2E_DEMOSHOP);
const QString kProgramsFolder = QStringLiteral(PORTALYX_E2E_PROGRAMS_DIR);
const QString kInstallModules = QStringLiteral(PORTALYX_E2E_INSTALL_MODULES);
const QString kScreenshot = QStringLiteral(PORTALYX_E2E_SCREENSHOT);
// The folder that holds the reading probe as generic/<plugin>.
const QString kProbe = QStringLiteral(PORTALYX_E2E_PROBE);

struct Output
{
    bool finished = false;
    int state = -1;
    QString text;
};

Output runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
               int ms)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(ms)) {
        process.kill();
        process.waitForFinished(2000);
        return {false, -1, QString::fromUtf8(process.readAll())};
    }
    return {true, process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

} // namespace

Scenario::Scenario(Backend backend, QString type)
    : m_backend(backend)
    , m_type(std::move(type))
{ }

Scenario::~Scenario()
{
    for (auto& process : m_programs) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    // The modules that the program started are clients of this server: they end with it.
    m_xvfb.stop();
}

QString Scenario::programOfType() const
{
    return QDir(kProgramsFolder).filePath(u"portalyx-"_s + m_type);
}

QString Scenario::baseFile() const
{
    return m_backend == Backend::SQLite ? QDir(folder()).filePath(m_type + u".db"_s) : QString();
}

QString Scenario::copiaDiaria() const
{
    return QDir(folder()).filePath(u"fotos/%1%2.db"_s.arg(m_type).arg(QDate::currentDate().day()));
}

QString Scenario::odbcIniPath() const
{
    return QDir(folder()).filePath(u"odbc/odbc.ini"_s);
}

// A copy of this program type that runs elsewhere on the computer keeps every
// start here from getting further than the single-instance test.
QString Scenario::foreignLock() const
{
    QLockFile lock(LinuxSingleInstance().lockFilePath(u"_"_s + m_type));
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return {};
    return u"another copy of portalyx-%1 is running on this computer (process %2): close it, a second "
           u"copy ends at once"_s.arg(m_type)
               .arg(pid);
}

bool Scenario::prepare()
{
    if (!m_dir.isValid()) {
        m_error = u"no temporary folder"_s;
        return false;
    }
    for (const QString& tool : {kDemoShop, programOfType(), kInstallModules, kScreenshot}) {
        if (!QFileInfo(tool).isExecutable()) {
            m_error = tool + u" is not built"_s;
            return false;
        }
    }
    if (!QFileInfo::exists(QDir(kProbe).filePath(u"generic/libportalyx-e2e-probe.so"_s))) {
        m_error = u"the reading probe is not built in "_s + kProbe;
        return false;
    }
    m_error = foreignLock();
    if (!m_error.isEmpty())
        return false;
    if (!m_xvfb.start()) {
        m_error = m_xvfb.errorString();
        return false;
    }
    m_x = std::make_unique<X11Driver>(m_xvfb.display());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QStringList arguments = {folder(), u"--tipo"_s, m_type};
    if (m_backend == Backend::PostgreSQL) {
        m_database = TestDatabase::create(Backend::PostgreSQL);
        m_params = m_database->params();
        // The password travels in the environment only.
        environment.insert(u"PGPASSWORD"_s, m_params.password);
        arguments << u"--postgres"_s
                  << u"%1:%2/%3"_s.arg(m_params.host).arg(m_params.port).arg(m_params.database)
                  << u"--usuario"_s << m_params.user;
    } else {
        m_params.backend = Backend::SQLite;
        m_params.file = baseFile();
    }
    const Output demoShop = runTool(kDemoShop, arguments, environment, 120000);
    if (demoShop.state != 0) {
        m_error = u"the demo shop maker failed: "_s + demoShop.text;
        return false;
    }
    const QString program = QDir(folder()).filePath(u"portalyx"_s);
    if (!QFile::copy(programOfType(), program)) {
        m_error = u"cannot copy the program into "_s + folder();
        return false;
    }
    const Output installed = runTool(u"/bin/sh"_s, {kInstallModules, folder()}, environment, 30000);
    if (installed.state != 0) {
        m_error = u"the stand-in modules were not installed: "_s + installed.text;
        return false;
    }
    return true;
}

QProcessEnvironment Scenario::programEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ODBCSYSINI"_s, QDir(folder()).filePath(u"odbc"_s));
    environment.insert(u"ODBCINI"_s, QDir(folder()).filePath(u"odbc/user-odbc.ini"_s));
    environment.insert(u"PORTALYX_REGIONAL_SETTINGS"_s, QDir(folder()).filePath(u"regional.ini"_s));
    environment.insert(u"PORTALYX_STANDIN_LOG"_s, QDir(folder()).filePath(u"modulos.log"_s));
    // The program's own log, one per scenario.
    environment.insert(u"XDG_STATE_HOME"_s, QDir(folder()).filePath(u"estado"_s));
    environment.insert(u"QT_PLUGIN_PATH"_s, kProbe);
    environment.insert(u"QT_QPA_GENERIC_PLUGINS"_s, u"portalyx-e2e-probe"_s);
    environment.insert(u"PORTALYX_E2E_PROBE"_s, QDir(folder()).filePath(u"probe.log"_s));
    environment.insert(u"DISPLAY"_s, m_xvfb.display());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"PGPASSWORD"_s);
    // Sanitizer run: no leak check in the program here. It never ends on its
    // own: the suite kills it, or its X server goes away and Qt ends it from
    // inside the event being handled, where memory still in use reads as leaked.
    if (environment.contains(u"ASAN_OPTIONS"_s))
        environment.insert(u"ASAN_OPTIONS"_s, environment.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
    return environment;
}

QueryResult Scenario::lookUp(const QString& sql, const QVariantList& values)
{
    Connection conn;
    conn.open(m_params);
    return conn.query(sql, values);
}

void Scenario::run(const QString& sql, const QVariantList& values)
{
    Connection conn;
    conn.open(m_params);
    conn.execute(sql, values);
}

QVariant Scenario::terminalEmployee()
{
    const QueryResult rows = lookUp(u"select empleado from opciones_terminal"_s);
    if (rows.rowCount() != 1)
        return {};
    return rows.value(0, u"empleado"_s);
}

Scenario::CommandOutput Scenario::runCommand(const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment environment = programEnvironment();
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder());
    process.start(QDir(folder()).filePath(u"portalyx"_s), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(2000);
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString Scenario::logFile() const
{
    return QDir(folder()).filePath(u"estado/portalyx/portalyx.log"_s);
}

QProcess& Scenario::launchProgram()
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(programEnvironment());
    process->setWorkingDirectory(folder());
    process->setStandardOutputFile(QProcess::nullDevice());
    // A file, not a pipe: the modules the program starts inherit it and outlive
    // the program, and a closed pipe would kill them on their first warning.
    process->setStandardErrorFile(QDir(folder()).filePath(u"portalyx-%1.err"_s.arg(m_programs.size() + 1)),
                                  QIODevice::Append);
    process->start(QDir(folder()).filePath(u"portalyx"_s), {});
    process->waitForStarted(10000);
    m_programs.push_back(std::move(process));
    return *m_programs.back();
}

bool Scenario::waitForEnd(QProcess& process, int ms)
{
    return waitUntil([&process] { return process.state() == QProcess::NotRunning; }, ms);
}

QString Scenario::programErrors() const
{
    QFile errors(QDir(folder()).filePath(u"portalyx-1.err"_s));
    if (!errors.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(errors.readAll());
}

QString Scenario::formMissing()
{
    const QString errors = programErrors();
    for (const QString& line : errors.split(u'\n')) {
        if (line.contains(u"no está disponible"_s))
            return line.trimmed();
    }
    return {};
}

QList<Scenario::SeenWindow> Scenario::seenWindows() const
{
    QList<SeenWindow> seen;
    QFile record(QDir(folder()).filePath(u"probe.log"_s));
    if (!record.open(QIODevice::ReadOnly | QIODevice::Text))
        return seen;
    for (const QString& line : QString::fromUtf8(record.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'|');
        if (fields.size() < 7 || fields.at(0) != u"ventana")
            continue;
        seen.append({fields.at(1).toLongLong(), fields.at(2).toULongLong(), fields.at(3), fields.at(4),
                     fields.at(5), fields.mid(6).join(u'|').replace(u"\\n"_s, u"\n"_s)});
    }
    return seen;
}

QString Scenario::controlText(Window window, const QString& control) const
{
    QFile record(QDir(folder()).filePath(u"probe.log"_s));
    if (!record.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString text;
    const QString start = u"|%1|%2|"_s.arg(window).arg(control);
    for (const QString& line : QString::fromUtf8(record.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u"control|"_s)
            && line.section(u'|', 2, 3,
                            QString::SectionIncludeLeadingSep | QString::SectionIncludeTrailingSep)
                == start)
            text = line.section(u'|', 4).replace(u"\\n"_s, u"\n"_s);
    }
    return text;
}

std::optional<QRect> Scenario::controlRect(Window window, const QString& control) const
{
    QFile record(QDir(folder()).filePath(u"probe.log"_s));
    if (!record.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    std::optional<QRect> place;
    for (const QString& line : QString::fromUtf8(record.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'|');
        if (fields.size() == 8 && fields.at(0) == u"lugar" && fields.at(2).toULongLong() == window
            && fields.at(3) == control)
            place = QRect(fields.at(4).toInt(), fields.at(5).toInt(), fields.at(6).toInt(),
                          fields.at(7).toInt());
    }
    return place;
}

bool Scenario::clickControl(Window window, const QString& control)
{
    const std::optional<QRect> place = controlRect(window, control);
    if (!place) {
        m_error = u"the program did not say where %1 lies"_s.arg(control);
        return false;
    }
    return clickAt(window, m_x->geometry(window).topLeft() + place->center());
}

bool Scenario::visible(Window window) const
{
    return m_x->windows().contains(window);
}

bool Scenario::waitForClose(Window window, int ms)
{
    return waitUntil([&] { return !visible(window); }, ms);
}

std::optional<Scenario::SeenWindow>
Scenario::waitForProgramWindow(const std::function<bool(const SeenWindow&)>& condition, int ms)
{
    std::optional<SeenWindow> found;
    QProcess& process = program();
    waitUntil(
        [&] {
            const QList<SeenWindow> seen = seenWindows();
            for (auto v = seen.crbegin(); v != seen.crend(); ++v) {
                if (v->pid == process.processId() && condition(*v) && visible(v->id)) {
                    found = *v;
                    return true;
                }
            }
            return process.state() == QProcess::NotRunning || !formMissing().isEmpty();
        },
        ms);
    return found;
}

std::optional<Scenario::SeenWindow> Scenario::waitForForm(const QString& name, int ms)
{
    return waitForProgramWindow([&](const SeenWindow& v) { return v.name == name; }, ms);
}

std::optional<Scenario::SeenWindow> Scenario::waitForMessage(const QString& title, int ms)
{
    return waitForProgramWindow(
        [&](const SeenWindow& v) { return v.className == u"QMessageBox" && v.title == title; }, ms);
}

std::optional<Scenario::Window> Scenario::waitForWindowTitled(const QString& title, int ms)
{
    std::optional<Window> found;
    waitUntil(
        [&] {
            const QList<Window> windows = m_x->windowsTitled(title);
            if (!windows.isEmpty())
                found = windows.constFirst();
            return found.has_value();
        },
        ms);
    return found;
}

bool Scenario::waitForNoWindowTitled(const QString& title, int ms)
{
    return waitUntil([&] { return m_x->windowsTitled(title).isEmpty(); }, ms);
}

bool Scenario::clickAt(Window window, QPoint point)
{
    return m_x->raise(window) && m_x->click(point);
}

bool Scenario::clickControl(Window window, const UiDesign& design, const QString& control)
{
    const std::optional<QPoint> point = design.point(control, m_x->geometry(window));
    if (!point) {
        m_error = u"no place for %1 in the form's design (%2)"_s.arg(control, design.error());
        return false;
    }
    return clickAt(window, *point);
}

QStringList Scenario::startedModules() const
{
    QFile record(QDir(folder()).filePath(u"modulos.log"_s));
    if (!record.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(record.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

int Scenario::timesStarted(const QString& module) const
{
    int times = 0;
    for (const QString& line : startedModules()) {
        if (line.section(u'|', 0, 0) == module)
            ++times;
    }
    return times;
}

QString Scenario::screenshot(const QString& name)
{
    const QString path = QDir(folder()).filePath(u"captura-%1-%2.png"_s.arg(++m_screenshots).arg(name));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_xvfb.display());
    const Output output = runTool(kScreenshot, {path}, environment, 15000);
    return output.state == 0 ? path : u"(no screenshot: "_s + output.text.trimmed() + u")"_s;
}

QString Scenario::failure(const QString& what)
{
    m_dir.setAutoRemove(false);
    QString text = what;
    if (!m_error.isEmpty())
        text += u"\n  "_s + m_error;
    if (m_x) {
        if (!m_x->lastError().isEmpty())
            text += u"\n  last xdotool error: "_s + m_x->lastError();
        text += u"\n  screen: "_s + screenshot(u"fallo"_s);
        QStringList windows;
        for (Window v : m_x->windows())
            windows << u"%1 \"%2\" %3,%4 %5x%6"_s.arg(v)
                           .arg(m_x->title(v))
                           .arg(m_x->geometry(v).x())
                           .arg(m_x->geometry(v).y())
                           .arg(m_x->geometry(v).width())
                           .arg(m_x->geometry(v).height());
        text += u"\n  windows: "_s + windows.join(u"; "_s);
    }
    if (!m_programs.empty()) {
        text += u"\n  program state: %1, exit status %2"_s.arg(int(program().state()))
                    .arg(program().exitCode());
        text += u"\n  program's standard error: "_s + programErrors().trimmed();
    }
    QStringList seen;
    for (const SeenWindow& v : seenWindows())
        seen << u"%1 %2 %3 \"%4\""_s.arg(v.id).arg(v.className, v.name, v.title);
    text += u"\n  windows the program showed: "_s + seen.join(u"; "_s);
    text += u"\n  modules started: "_s + startedModules().join(u"; "_s);
    text += u"\n  shop folder kept: "_s + folder();
    return text;
}
