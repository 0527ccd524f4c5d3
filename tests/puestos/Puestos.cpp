#include "Puestos.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlErrorText.h"
#include "TestDatabases.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString kDemoShop = QStringLiteral(PORTALYX_PUESTOS_DEMOSHOP);
const QString kProgram = QStringLiteral(PORTALYX_PUESTOS_PROGRAMA);
const QString kSonda = QStringLiteral(PORTALYX_PUESTOS_SONDA);
const QString kTipo = u"PELUQUERIA"_s;

QString leer(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(archivo.readAll()) : QString();
}

bool copiarCarpeta(const QString& origen, const QString& destino)
{
    QDir().mkpath(destino);
    const QDir dir(origen);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString hacia = QDir(destino).filePath(info.fileName());
        if (info.isDir() ? !copiarCarpeta(info.filePath(), hacia) : !QFile::copy(info.filePath(), hacia))
            return false;
    }
    return true;
}

void ejecutarAdmin(const QString& sql)
{
    Connection admin;
    admin.open(TestBackends::postgresAdmin());
    QSqlQuery q(admin.database());
    if (!q.exec(sql))
        throw DbError(sqlErrorText(q.lastError()));
}

} // namespace

SharedShop::SharedShop(Backend backend)
    : m_backend(backend)
{ }

SharedShop::~SharedShop()
{
    for (const QString& base : std::as_const(m_saved)) {
        try {
            ejecutarAdmin(u"DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)"_s.arg(base));
        } catch (const DbError&) { }
    }
    if (m_backend == Backend::PostgreSQL && m_database)
        endForeignConnections(m_params.database);
}

QString SharedShop::archivoBase() const
{
    return m_backend == Backend::SQLite ? QDir(m_dir.path()).filePath(u"tienda/"_s + kTipo + u".db"_s)
                                        : QString();
}

QString SharedShop::carpetaPuesto(int puesto) const
{
    return QDir(m_dir.path()).filePath(u"puesto-%1"_s.arg(puesto + 1));
}

QString SharedShop::workstationName(int puesto)
{
    return u"PUESTO-%1"_s.arg(puesto + 1);
}

bool SharedShop::prepare(int puestos)
{
    m_workstations = puestos;
    if (!m_dir.isValid()) {
        m_error = u"no temporary folder"_s;
        return false;
    }
    const QString tienda = QDir(m_dir.path()).filePath(u"tienda"_s);
    QProcessEnvironment entornoTienda = QProcessEnvironment::systemEnvironment();
    QStringList argumentos = {tienda, u"--tipo"_s, kTipo};
    if (m_backend == Backend::PostgreSQL) {
        m_database = TestDatabase::create(Backend::PostgreSQL);
        m_params = m_database->params();
        entornoTienda.insert(u"PGPASSWORD"_s, m_params.password);
        argumentos << u"--postgres"_s
                   << u"%1:%2/%3"_s.arg(m_params.host).arg(m_params.port).arg(m_params.database)
                   << u"--usuario"_s << m_params.user;
    } else {
        m_params.backend = Backend::SQLite;
        m_params.file = archivoBase();
    }
    QProcess demo;
    demo.setProcessEnvironment(entornoTienda);
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.start(kDemoShop, argumentos);
    if (!demo.waitForFinished(120000) || demo.exitCode() != 0) {
        m_error = u"the demo shop maker failed: "_s + QString::fromUtf8(demo.readAll());
        return false;
    }
    for (int i = 0; i < puestos; ++i) {
        const QString carpeta = carpetaPuesto(i);
        if (!QDir().mkpath(carpeta + u"/run"_s) || !QFile::copy(kProgram, carpeta + u"/portalyx"_s)
            || !copiarCarpeta(tienda + u"/odbc"_s, carpeta + u"/odbc"_s)) {
            m_error = u"cannot make the folder of workstation "_s + carpeta;
            return false;
        }
        QFile::setPermissions(carpeta + u"/run"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile ajustes(carpeta + u"/quorvex.ini"_s);
        if (!ajustes.open(QIODevice::WriteOnly)
            || ajustes.write(u"[Equipo]\nNombreEquipo=%1\n"_s.arg(workstationName(i)).toUtf8()) < 0) {
            m_error = u"cannot write the settings of workstation "_s + carpeta;
            return false;
        }
    }
    return true;
}

void SharedShop::endForeignConnections(const QString& base)
{
    ejecutarAdmin(u"select pg_terminate_backend(pid) from pg_stat_activity where datname = '%1' "
                  u"and pid <> pg_backend_pid()"_s.arg(base));
}

void SharedShop::guardar(const QString& nombre)
{
    if (m_backend == Backend::SQLite) {
        const QString copia = QDir(m_dir.path()).filePath(nombre + u".db"_s);
        QFile::remove(copia);
        Connection conexion;
        conexion.open(m_params);
        QSqlQuery q(conexion.database());
        q.prepare(u"VACUUM INTO ?"_s);
        q.addBindValue(copia);
        if (!q.exec())
            throw DbError(sqlErrorText(q.lastError()));
        return;
    }
    const QString base = m_params.database + u"_"_s + nombre;
    endForeignConnections(m_params.database);
    ejecutarAdmin(u"DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)"_s.arg(base));
    ejecutarAdmin(u"CREATE DATABASE \"%1\" TEMPLATE \"%2\""_s.arg(base, m_params.database));
    if (!m_saved.contains(base))
        m_saved << base;
}

void SharedShop::restaurar(const QString& nombre)
{
    if (m_backend == Backend::SQLite) {
        const QString archivo = archivoBase();
        for (const QString& sufijo : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(archivo + sufijo);
        if (!QFile::copy(QDir(m_dir.path()).filePath(nombre + u".db"_s), archivo))
            throw DbError(u"cannot restore "_s + archivo);
        return;
    }
    ejecutarAdmin(u"DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)"_s.arg(m_params.database));
    ejecutarAdmin(u"CREATE DATABASE \"%1\" TEMPLATE \"%2\""_s.arg(m_params.database,
                                                                  m_params.database + u"_"_s + nombre));
}

QProcessEnvironment SharedShop::environment(int puesto) const
{
    const QDir carpeta(carpetaPuesto(puesto));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ODBCSYSINI"_s, carpeta.filePath(u"odbc"_s));
    environment.insert(u"ODBCINI"_s, carpeta.filePath(u"odbc/user-odbc.ini"_s));
    environment.insert(u"PORTALYX_REGIONAL_SETTINGS"_s, carpeta.filePath(u"regional.ini"_s));
    environment.insert(u"XDG_RUNTIME_DIR"_s, carpeta.filePath(u"run"_s));
    environment.insert(u"QT_PLUGIN_PATH"_s, kSonda);
    environment.insert(u"QT_QPA_GENERIC_PLUGINS"_s, u"portalyx-e2e-sonda"_s);
    environment.insert(u"PORTALYX_E2E_SONDA"_s, carpeta.filePath(u"sonda.log"_s));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"PGPASSWORD"_s);
    return environment;
}

std::unique_ptr<QProcess> SharedShop::launchProgram(int puesto, const QStringList& argumentos) const
{
    const QDir carpeta(carpetaPuesto(puesto));
    QFile::remove(carpeta.filePath(u"sonda.log"_s));
    auto proceso = std::make_unique<QProcess>();
    proceso->setProcessEnvironment(environment(puesto));
    proceso->setWorkingDirectory(carpeta.path());
    proceso->setStandardOutputFile(carpeta.filePath(u"portalyx.out"_s));
    proceso->setStandardErrorFile(carpeta.filePath(u"portalyx.err"_s));
    proceso->start(carpeta.filePath(u"portalyx"_s), argumentos);
    proceso->waitForStarted(10000);
    return proceso;
}

// The windows the probe saw the workstation's program show, in order: a form
// by its object name, a message box as "QMessageBox: <text>".
QStringList SharedShop::ventanas(int puesto) const
{
    const QString registro = leer(QDir(carpetaPuesto(puesto)).filePath(u"sonda.log"_s));
    QStringList vistas;
    for (const QString& linea : registro.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList campos = linea.split(u'|');
        if (campos.size() < 7 || campos.at(0) != u"ventana")
            continue;
        vistas << (campos.at(3) == u"QMessageBox" ? u"QMessageBox: "_s + campos.mid(6).join(u'|')
                                                  : campos.at(4));
    }
    return vistas;
}

QString SharedShop::firstWindow(int puesto) const
{
    const QStringList vistas = ventanas(puesto);
    return vistas.isEmpty() ? QString() : vistas.first();
}

QString SharedShop::messageAfterForm(int puesto) const
{
    for (const QString& vista : ventanas(puesto)) {
        if (vista.startsWith(u"QMessageBox: "_s))
            return vista;
    }
    return {};
}

QString SharedShop::errores(int puesto) const
{
    return leer(QDir(carpetaPuesto(puesto)).filePath(u"portalyx.err"_s));
}

// The threads' stacks of a running process, from gdb when it is installed;
// bounded, for a failure's report only.
QString SharedShop::pilas(qint64 pid)
{
    QProcess gdb;
    gdb.start(u"gdb"_s,
              {u"-batch"_s, u"-nx"_s, u"-p"_s, QString::number(pid), u"-ex"_s, u"thread apply all bt 25"_s});
    if (!gdb.waitForStarted(5000))
        return u"(no gdb for the stacks)"_s;
    if (!gdb.waitForFinished(60000)) {
        gdb.kill();
        gdb.waitForFinished(5000);
    }
    QStringList lineas;
    for (const QString& linea : QString::fromLocal8Bit(gdb.readAllStandardOutput()).split(u'\n')) {
        if (linea.startsWith(u"Thread "_s) || linea.startsWith(u'#'))
            lineas << linea;
    }
    return lineas.join(u'\n');
}

std::vector<SharedShop::Result> SharedShop::launchTogether(int n, int ms,
                                                           const std::function<bool()>& terminado)
{
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int i = 0; i < n; ++i)
        procesos.push_back(launchProgram(i));

    std::vector<Result> resultados(n);
    std::vector<bool> listo(n, false);
    QDeadlineTimer plazo(ms);
    int pendientes = n;
    while (pendientes > 0 && !plazo.hasExpired()) {
        QThread::msleep(50);
        for (int i = 0; i < n; ++i) {
            if (listo[i])
                continue;
            const QString ventana = firstWindow(i);
            if (!ventana.isEmpty()) {
                if (ventana.startsWith(u"QMessageBox"_s))
                    resultados[i].fallo = ventana;
                else
                    resultados[i].form = ventana;
            } else if (procesos[i]->state() == QProcess::NotRunning) {
                resultados[i].fallo
                    = u"ended with status %1 before any form: %2"_s.arg(procesos[i]->exitCode())
                          .arg(errores(i));
            } else {
                continue;
            }
            listo[i] = true;
            --pendientes;
        }
    }
    bool todosConFormulario = pendientes == 0;
    for (const Result& r : resultados)
        todosConFormulario = todosConFormulario && r.fallo.isEmpty();
    if (todosConFormulario && terminado) {
        // A copy that shows a message or ends after its first form will never
        // finish the form's writes: say which one at once instead of waiting.
        auto tropiezos = [&] {
            QStringList lista;
            for (int i = 0; i < n; ++i) {
                const QString mensaje = messageAfterForm(i);
                if (!mensaje.isEmpty())
                    lista << u"workstation %1 showed %2"_s.arg(i + 1).arg(mensaje);
                else if (procesos[i]->state() == QProcess::NotRunning)
                    lista << u"workstation %1 ended with status %2 after its form: %3"_s.arg(i + 1)
                                 .arg(procesos[i]->exitCode())
                                 .arg(errores(i));
            }
            return lista;
        };
        bool hecho = terminado();
        QStringList lista;
        while (!hecho && !plazo.hasExpired() && (lista = tropiezos()).isEmpty()) {
            QThread::msleep(50);
            hecho = terminado();
        }
        if (!hecho) {
            if (lista.isEmpty()) {
                for (int i = 0; i < n; ++i) {
                    const QString err = errores(i);
                    if (!err.isEmpty())
                        lista << u"workstation %1 wrote: %2"_s.arg(i + 1).arg(err);
                }
                // Nobody stumbled: some copy is stuck. What each one showed, and
                // on standard error where its threads stand, say where.
                for (int i = 0; i < n; ++i) {
                    lista << u"workstation %1 showed %2"_s.arg(i + 1).arg(ventanas(i).join(u", "_s));
                    if (procesos[i]->state() == QProcess::Running)
                        std::fprintf(stderr, "== workstation %d's threads\n%s\n", i + 1,
                                     qPrintable(pilas(procesos[i]->processId())));
                }
            }
            resultados[0].fallo
                = u"the forms' writes were not done within %1 ms. %2"_s.arg(ms).arg(lista.join(u"; "_s));
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!listo[i])
            resultados[i].fallo = u"no form within %1 ms: %2"_s.arg(ms).arg(errores(i));
        procesos[i]->kill();
        procesos[i]->waitForFinished(5000);
    }
    return resultados;
}
