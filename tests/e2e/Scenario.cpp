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
const QString kProgramsFolder = QStringLiteral(PORTALYX_E2E_PROGRAMAS);
const QString kInstallModules = QStringLiteral(PORTALYX_E2E_INSTALAR_MODULOS);
const QString kScreenshot = QStringLiteral(PORTALYX_E2E_CAPTURA);
// The folder that holds the reading probe as generic/<plugin>.
const QString kSonda = QStringLiteral(PORTALYX_E2E_SONDA);

struct Output
{
    bool terminado = false;
    int estado = -1;
    QString texto;
};

Output ejecutarHerramienta(const QString& programa, const QStringList& argumentos,
                           const QProcessEnvironment& environment, int ms)
{
    QProcess proceso;
    proceso.setProcessEnvironment(environment);
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    proceso.start(programa, argumentos);
    if (!proceso.waitForFinished(ms)) {
        proceso.kill();
        proceso.waitForFinished(2000);
        return {false, -1, QString::fromUtf8(proceso.readAll())};
    }
    return {true, proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1,
            QString::fromUtf8(proceso.readAll())};
}

} // namespace

Scenario::Scenario(Backend backend, QString tipo)
    : m_backend(backend)
    , m_tipo(std::move(tipo))
{ }

Scenario::~Scenario()
{
    for (auto& proceso : m_programs) {
        if (proceso->state() != QProcess::NotRunning) {
            proceso->kill();
            proceso->waitForFinished(5000);
        }
    }
    // The modules that the program started are clients of this server: they end with it.
    m_xvfb.stop();
}

QString Scenario::programOfType() const
{
    return QDir(kProgramsFolder).filePath(u"portalyx-"_s + m_tipo);
}

QString Scenario::archivoBase() const
{
    return m_backend == Backend::SQLite ? QDir(carpeta()).filePath(m_tipo + u".db"_s) : QString();
}

QString Scenario::copiaDiaria() const
{
    return QDir(carpeta()).filePath(u"fotos/%1%2.db"_s.arg(m_tipo).arg(QDate::currentDate().day()));
}

QString Scenario::odbcIniPath() const
{
    return QDir(carpeta()).filePath(u"odbc/odbc.ini"_s);
}

// A copy of this program type that runs elsewhere on the computer keeps every
// start here from getting further than the single-instance test.
QString Scenario::foreignLock() const
{
    QLockFile bloqueo(LinuxSingleInstance().lockFilePath(u"_"_s + m_tipo));
    qint64 pid = 0;
    QString host, aplicacion;
    if (!bloqueo.getLockInfo(&pid, &host, &aplicacion) || pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return {};
    return u"another copy of portalyx-%1 is running on this computer (process %2): close it, a second "
           u"copy ends at once"_s.arg(m_tipo)
               .arg(pid);
}

bool Scenario::prepare()
{
    if (!m_dir.isValid()) {
        m_error = u"no temporary folder"_s;
        return false;
    }
    for (const QString& herramienta : {kDemoShop, programOfType(), kInstallModules, kScreenshot}) {
        if (!QFileInfo(herramienta).isExecutable()) {
            m_error = herramienta + u" is not built"_s;
            return false;
        }
    }
    if (!QFileInfo::exists(QDir(kSonda).filePath(u"generic/libportalyx-e2e-sonda.so"_s))) {
        m_error = u"the reading probe is not built in "_s + kSonda;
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
    QStringList argumentos = {carpeta(), u"--tipo"_s, m_tipo};
    if (m_backend == Backend::PostgreSQL) {
        m_database = TestDatabase::create(Backend::PostgreSQL);
        m_params = m_database->params();
        // The password travels in the environment only.
        environment.insert(u"PGPASSWORD"_s, m_params.password);
        argumentos << u"--postgres"_s
                   << u"%1:%2/%3"_s.arg(m_params.host).arg(m_params.port).arg(m_params.database)
                   << u"--usuario"_s << m_params.user;
    } else {
        m_params.backend = Backend::SQLite;
        m_params.file = archivoBase();
    }
    const Output tienda = ejecutarHerramienta(kDemoShop, argumentos, environment, 120000);
    if (tienda.estado != 0) {
        m_error = u"the demo shop maker failed: "_s + tienda.texto;
        return false;
    }
    const QString programa = QDir(carpeta()).filePath(u"portalyx"_s);
    if (!QFile::copy(programOfType(), programa)) {
        m_error = u"cannot copy the program into "_s + carpeta();
        return false;
    }
    const Output modulos
        = ejecutarHerramienta(u"/bin/sh"_s, {kInstallModules, carpeta()}, environment, 30000);
    if (modulos.estado != 0) {
        m_error = u"the stand-in modules were not installed: "_s + modulos.texto;
        return false;
    }
    return true;
}

QProcessEnvironment Scenario::programEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ODBCSYSINI"_s, QDir(carpeta()).filePath(u"odbc"_s));
    environment.insert(u"ODBCINI"_s, QDir(carpeta()).filePath(u"odbc/user-odbc.ini"_s));
    environment.insert(u"PORTALYX_REGIONAL_SETTINGS"_s, QDir(carpeta()).filePath(u"regional.ini"_s));
    environment.insert(u"PORTALYX_STANDIN_LOG"_s, QDir(carpeta()).filePath(u"modulos.log"_s));
    environment.insert(u"QT_PLUGIN_PATH"_s, kSonda);
    environment.insert(u"QT_QPA_GENERIC_PLUGINS"_s, u"portalyx-e2e-sonda"_s);
    environment.insert(u"PORTALYX_E2E_SONDA"_s, QDir(carpeta()).filePath(u"sonda.log"_s));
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

QueryResult Scenario::consultar(const QString& sql, const QVariantList& valores)
{
    Connection conexion;
    conexion.open(m_params);
    return conexion.query(sql, valores);
}

void Scenario::ejecutar(const QString& sql, const QVariantList& valores)
{
    Connection conexion;
    conexion.open(m_params);
    conexion.execute(sql, valores);
}

QVariant Scenario::empleadoTerminal()
{
    const QueryResult filas = consultar(u"select empleado from opciones_terminal"_s);
    if (filas.rowCount() != 1)
        return {};
    return filas.value(0, u"empleado"_s);
}

QProcess& Scenario::launchProgram()
{
    auto proceso = std::make_unique<QProcess>();
    proceso->setProcessEnvironment(programEnvironment());
    proceso->setWorkingDirectory(carpeta());
    proceso->setStandardOutputFile(QProcess::nullDevice());
    // A file, not a pipe: the modules the program starts inherit it and outlive
    // the program, and a closed pipe would kill them on their first warning.
    proceso->setStandardErrorFile(QDir(carpeta()).filePath(u"portalyx-%1.err"_s.arg(m_programs.size() + 1)),
                                  QIODevice::Append);
    proceso->start(QDir(carpeta()).filePath(u"portalyx"_s), {});
    proceso->waitForStarted(10000);
    m_programs.push_back(std::move(proceso));
    return *m_programs.back();
}

bool Scenario::waitForEnd(QProcess& proceso, int ms)
{
    return waitUntil([&proceso] { return proceso.state() == QProcess::NotRunning; }, ms);
}

QString Scenario::programErrors() const
{
    QFile errores(QDir(carpeta()).filePath(u"portalyx-1.err"_s));
    if (!errores.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(errores.readAll());
}

QString Scenario::formMissing()
{
    const QString errores = programErrors();
    for (const QString& linea : errores.split(u'\n')) {
        if (linea.contains(u"no está disponible"_s))
            return linea.trimmed();
    }
    return {};
}

QList<Scenario::SeenWindow> Scenario::seenWindows() const
{
    QList<SeenWindow> vistas;
    QFile registro(QDir(carpeta()).filePath(u"sonda.log"_s));
    if (!registro.open(QIODevice::ReadOnly | QIODevice::Text))
        return vistas;
    for (const QString& linea : QString::fromUtf8(registro.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList campos = linea.split(u'|');
        if (campos.size() < 7 || campos.at(0) != u"ventana")
            continue;
        vistas.append({campos.at(1).toLongLong(), campos.at(2).toULongLong(), campos.at(3), campos.at(4),
                       campos.at(5), campos.mid(6).join(u'|').replace(u"\\n"_s, u"\n"_s)});
    }
    return vistas;
}

QString Scenario::controlText(Window ventana, const QString& control) const
{
    QFile registro(QDir(carpeta()).filePath(u"sonda.log"_s));
    if (!registro.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString texto;
    const QString inicio = u"|%1|%2|"_s.arg(ventana).arg(control);
    for (const QString& linea : QString::fromUtf8(registro.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (linea.startsWith(u"control|"_s)
            && linea.section(u'|', 2, 3,
                             QString::SectionIncludeLeadingSep | QString::SectionIncludeTrailingSep)
                == inicio)
            texto = linea.section(u'|', 4).replace(u"\\n"_s, u"\n"_s);
    }
    return texto;
}

bool Scenario::visible(Window ventana) const
{
    return m_x->windows().contains(ventana);
}

bool Scenario::waitForClose(Window ventana, int ms)
{
    return waitUntil([&] { return !visible(ventana); }, ms);
}

std::optional<Scenario::SeenWindow>
Scenario::waitForProgramWindow(const std::function<bool(const SeenWindow&)>& condicion, int ms)
{
    std::optional<SeenWindow> hallada;
    QProcess& proceso = programa();
    waitUntil(
        [&] {
            const QList<SeenWindow> vistas = seenWindows();
            for (auto v = vistas.crbegin(); v != vistas.crend(); ++v) {
                if (v->pid == proceso.processId() && condicion(*v) && visible(v->id)) {
                    hallada = *v;
                    return true;
                }
            }
            return proceso.state() == QProcess::NotRunning || !formMissing().isEmpty();
        },
        ms);
    return hallada;
}

std::optional<Scenario::SeenWindow> Scenario::waitForForm(const QString& nombre, int ms)
{
    return waitForProgramWindow([&](const SeenWindow& v) { return v.nombre == nombre; }, ms);
}

std::optional<Scenario::SeenWindow> Scenario::waitForMessage(const QString& titulo, int ms)
{
    return waitForProgramWindow(
        [&](const SeenWindow& v) { return v.clase == u"QMessageBox" && v.titulo == titulo; }, ms);
}

std::optional<Scenario::Window> Scenario::waitForWindowTitled(const QString& titulo, int ms)
{
    std::optional<Window> hallada;
    waitUntil(
        [&] {
            const QList<Window> ventanas = m_x->windowsTitled(titulo);
            if (!ventanas.isEmpty())
                hallada = ventanas.constFirst();
            return hallada.has_value();
        },
        ms);
    return hallada;
}

bool Scenario::waitForNoWindowTitled(const QString& titulo, int ms)
{
    return waitUntil([&] { return m_x->windowsTitled(titulo).isEmpty(); }, ms);
}

bool Scenario::clickAt(Window ventana, QPoint punto)
{
    return m_x->raise(ventana) && m_x->click(punto);
}

bool Scenario::clic(Window ventana, const UiDesign& diseno, const QString& control)
{
    const std::optional<QPoint> punto = diseno.punto(control, m_x->geometry(ventana));
    if (!punto) {
        m_error = u"no place for %1 in the form's design (%2)"_s.arg(control, diseno.error());
        return false;
    }
    return clickAt(ventana, *punto);
}

QStringList Scenario::startedModules() const
{
    QFile registro(QDir(carpeta()).filePath(u"modulos.log"_s));
    if (!registro.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(registro.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

int Scenario::timesStarted(const QString& modulo) const
{
    int veces = 0;
    for (const QString& linea : startedModules()) {
        if (linea.section(u'|', 0, 0) == modulo)
            ++veces;
    }
    return veces;
}

QString Scenario::captura(const QString& nombre)
{
    const QString ruta = QDir(carpeta()).filePath(u"captura-%1-%2.png"_s.arg(++m_screenshots).arg(nombre));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_xvfb.display());
    const Output salida = ejecutarHerramienta(kScreenshot, {ruta}, environment, 15000);
    return salida.estado == 0 ? ruta : u"(no screenshot: "_s + salida.texto.trimmed() + u")"_s;
}

QString Scenario::fallo(const QString& que)
{
    m_dir.setAutoRemove(false);
    QString texto = que;
    if (!m_error.isEmpty())
        texto += u"\n  "_s + m_error;
    if (m_x) {
        if (!m_x->lastError().isEmpty())
            texto += u"\n  last xdotool error: "_s + m_x->lastError();
        texto += u"\n  screen: "_s + captura(u"fallo"_s);
        QStringList ventanas;
        for (Window v : m_x->windows())
            ventanas << u"%1 \"%2\" %3,%4 %5x%6"_s.arg(v)
                            .arg(m_x->title(v))
                            .arg(m_x->geometry(v).x())
                            .arg(m_x->geometry(v).y())
                            .arg(m_x->geometry(v).width())
                            .arg(m_x->geometry(v).height());
        texto += u"\n  windows: "_s + ventanas.join(u"; "_s);
    }
    if (!m_programs.empty()) {
        texto += u"\n  program state: %1, exit status %2"_s.arg(int(programa().state()))
                     .arg(programa().exitCode());
        texto += u"\n  program's standard error: "_s + programErrors().trimmed();
    }
    QStringList vistas;
    for (const SeenWindow& v : seenWindows())
        vistas << u"%1 %2 %3 \"%4\""_s.arg(v.id).arg(v.clase, v.nombre, v.titulo);
    texto += u"\n  windows the program showed: "_s + vistas.join(u"; "_s);
    texto += u"\n  modules started: "_s + startedModules().join(u"; "_s);
    texto += u"\n  shop folder kept: "_s + carpeta();
    return texto;
}
