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

const QString kDemoShop = QStringLiteral(PORTALYX_WORKSTATIONS_DEMOSHOP);
const QString kProgram = QStringLiteral(PORTALYX_WORKSTATIONS_PROGRAM);
const QString kProbe = QStringLiteral(PORTALYX_WORKSTATIONS_PROBE);
const QString kType = u"PELUQUERIA"_s;

QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool copyFolder(const QString& source, const QString& target)
{
    QDir().mkpath(target);
    const QDir dir(source);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString towards = QDir(target).filePath(info.fileName());
        if (info.isDir() ? !copyFolder(info.filePath(), towards) : !QFile::copy(info.filePath(), towards))
            return false;
    }
    return true;
}

void runAdmin(const QString& sql)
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
            runAdmin(u"DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)"_s.arg(base));
        } catch (const DbError&) { }
    }
    if (m_backend == Backend::PostgreSQL && m_database)
        endForeignConnections(m_params.database);
}

QString SharedShop::baseFile() const
{
    return m_backend == Backend::SQLite ? QDir(m_dir.path()).filePath(u"tienda/"_s + kType + u".db"_s)
                                        : QString();
}

QString SharedShop::workstationFolder(int workstation) const
{
    return QDir(m_dir.path()).filePath(u"puesto-%1"_s.arg(workstation + 1));
}

QString SharedShop::workstationName(int workstation)
{
    return u"PUESTO-%1"_s.arg(workstation + 1);
}

bool SharedShop::prepare(int workstations)
{
    m_workstations = workstations;
    if (!m_dir.isValid()) {
        m_error = u"no temporary folder"_s;
        return false;
    }
    const QString shopFolder = QDir(m_dir.path()).filePath(u"tienda"_s);
    QProcessEnvironment shopEnvironment = QProcessEnvironment::systemEnvironment();
    QStringList arguments = {shopFolder, u"--tipo"_s, kType};
    if (m_backend == Backend::PostgreSQL) {
        m_database = TestDatabase::create(Backend::PostgreSQL);
        m_params = m_database->params();
        shopEnvironment.insert(u"PGPASSWORD"_s, m_params.password);
        arguments << u"--postgres"_s
                  << u"%1:%2/%3"_s.arg(m_params.host).arg(m_params.port).arg(m_params.database)
                  << u"--usuario"_s << m_params.user;
    } else {
        m_params.backend = Backend::SQLite;
        m_params.file = baseFile();
    }
    QProcess demo;
    demo.setProcessEnvironment(shopEnvironment);
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.start(kDemoShop, arguments);
    if (!demo.waitForFinished(120000) || demo.exitCode() != 0) {
        m_error = u"the demo shop maker failed: "_s + QString::fromUtf8(demo.readAll());
        return false;
    }
    for (int i = 0; i < workstations; ++i) {
        const QString folder = workstationFolder(i);
        if (!QDir().mkpath(folder + u"/run"_s) || !QFile::copy(kProgram, folder + u"/portalyx"_s)
            || !copyFolder(shopFolder + u"/odbc"_s, folder + u"/odbc"_s)) {
            m_error = u"cannot make the folder of workstation "_s + folder;
            return false;
        }
        QFile::setPermissions(folder + u"/run"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile settings(folder + u"/quorvex.ini"_s);
        if (!settings.open(QIODevice::WriteOnly)
            || settings.write(u"[Equipo]\nNombreEquipo=%1\n"_s.arg(workstationName(i)).toUtf8()) < 0) {
            m_error = u"cannot write the settings of workstation "_s + folder;
            return false;
        }
    }
    return true;
}

void SharedShop::endForeignConnections(const QString& base)
{
    runAdmin(u"select pg_terminate_backend(pid) from pg_stat_activity where datname = '%1' "
             u"and pid <> pg_backend_pid()"_s.arg(base));
}

void SharedShop::save(const QString& name)
{
    if (m_backend == Backend::SQLite) {
        const QString copy = QDir(m_dir.path()).filePath(name + u".db"_s);
        QFile::remove(copy);
        Connection conn;
        conn.open(m_params);
        QSqlQuery q(conn.database());
        q.prepare(u"VACUUM INTO ?"_s);
        q.addBindValue(copy);
        if (!q.exec())
            throw DbError(sqlErrorText(q.lastError()));
        return;
    }
    const QString base = m_params.database + u"_"_s + name;
    endForeignConnections(m_params.database);
    runAdmin(u"DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)"_s.arg(base));
    runAdmin(u"CREATE DATABASE \"%1\" TEMPLATE \"%2\""_s.arg(base, m_params.database));
    if (!m_saved.contains(base))
        m_saved << base;
}

void SharedShop::restore(const QString& name)
{
    if (m_backend == Backend::SQLite) {
        const QString file = baseFile();
        for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(file + suffix);
        if (!QFile::copy(QDir(m_dir.path()).filePath(name + u".db"_s), file))
            throw DbError(u"cannot restore "_s + file);
        return;
    }
    runAdmin(u"DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)"_s.arg(m_params.database));
    runAdmin(u"CREATE DATABASE \"%1\" TEMPLATE \"%2\""_s.arg(m_params.database,
                                                             m_params.database + u"_"_s + name));
}

QProcessEnvironment SharedShop::environment(int workstation) const
{
    const QDir folder(workstationFolder(workstation));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ODBCSYSINI"_s, folder.filePath(u"odbc"_s));
    environment.insert(u"ODBCINI"_s, folder.filePath(u"odbc/user-odbc.ini"_s));
    environment.insert(u"PORTALYX_REGIONAL_SETTINGS"_s, folder.filePath(u"regional.ini"_s));
    environment.insert(u"XDG_RUNTIME_DIR"_s, folder.filePath(u"run"_s));
    environment.insert(u"QT_PLUGIN_PATH"_s, kProbe);
    environment.insert(u"QT_QPA_GENERIC_PLUGINS"_s, u"portalyx-e2e-probe"_s);
    environment.insert(u"PORTALYX_E2E_PROBE"_s, folder.filePath(u"probe.log"_s));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"PGPASSWORD"_s);
    return environment;
}

std::unique_ptr<QProcess> SharedShop::launchProgram(int workstation, const QStringList& arguments) const
{
    const QDir folder(workstationFolder(workstation));
    QFile::remove(folder.filePath(u"probe.log"_s));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment(workstation));
    process->setWorkingDirectory(folder.path());
    process->setStandardOutputFile(folder.filePath(u"portalyx.out"_s));
    process->setStandardErrorFile(folder.filePath(u"portalyx.err"_s));
    process->start(folder.filePath(u"portalyx"_s), arguments);
    process->waitForStarted(10000);
    return process;
}

// The windows the probe saw the workstation's program show, in order: a form
// by its object name, a message box as "QMessageBox: <text>".
QStringList SharedShop::windows(int workstation) const
{
    const QString record = read(QDir(workstationFolder(workstation)).filePath(u"probe.log"_s));
    QStringList seen;
    for (const QString& line : record.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'|');
        if (fields.size() < 7 || fields.at(0) != u"ventana")
            continue;
        seen << (fields.at(3) == u"QMessageBox" ? u"QMessageBox: "_s + fields.mid(6).join(u'|')
                                                : fields.at(4));
    }
    return seen;
}

QString SharedShop::firstWindow(int workstation) const
{
    const QStringList seen = windows(workstation);
    return seen.isEmpty() ? QString() : seen.first();
}

QString SharedShop::messageAfterForm(int workstation) const
{
    for (const QString& shown : windows(workstation)) {
        if (shown.startsWith(u"QMessageBox: "_s))
            return shown;
    }
    return {};
}

QString SharedShop::errors(int workstation) const
{
    return read(QDir(workstationFolder(workstation)).filePath(u"portalyx.err"_s));
}

// The threads' stacks of a running process, from gdb when it is installed;
// bounded, for a failure's report only.
QString SharedShop::stacks(qint64 pid)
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
    QStringList lines;
    for (const QString& line : QString::fromLocal8Bit(gdb.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(u"Thread "_s) || line.startsWith(u'#'))
            lines << line;
    }
    return lines.join(u'\n');
}

std::vector<SharedShop::Result> SharedShop::launchTogether(int n, int ms,
                                                           const std::function<bool()>& finished)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < n; ++i)
        processes.push_back(launchProgram(i));

    std::vector<Result> results(n);
    std::vector<bool> ready(n, false);
    QDeadlineTimer deadline(ms);
    int waiting = n;
    while (waiting > 0 && !deadline.hasExpired()) {
        QThread::msleep(50);
        for (int i = 0; i < n; ++i) {
            if (ready[i])
                continue;
            const QString window = firstWindow(i);
            if (!window.isEmpty()) {
                if (window.startsWith(u"QMessageBox"_s))
                    results[i].failure = window;
                else
                    results[i].form = window;
            } else if (processes[i]->state() == QProcess::NotRunning) {
                results[i].failure
                    = u"ended with status %1 before any form: %2"_s.arg(processes[i]->exitCode())
                          .arg(errors(i));
            } else {
                continue;
            }
            ready[i] = true;
            --waiting;
        }
    }
    bool allWithForm = waiting == 0;
    for (const Result& r : results)
        allWithForm = allWithForm && r.failure.isEmpty();
    if (allWithForm && finished) {
        // A copy that shows a message or ends after its first form will never
        // finish the form's writes: say which one at once instead of waiting.
        auto stumbles = [&] {
            QStringList list;
            for (int i = 0; i < n; ++i) {
                const QString message = messageAfterForm(i);
                if (!message.isEmpty())
                    list << u"workstation %1 showed %2"_s.arg(i + 1).arg(message);
                else if (processes[i]->state() == QProcess::NotRunning)
                    list << u"workstation %1 ended with status %2 after its form: %3"_s.arg(i + 1)
                                .arg(processes[i]->exitCode())
                                .arg(errors(i));
            }
            return list;
        };
        bool done = finished();
        QStringList list;
        while (!done && !deadline.hasExpired() && (list = stumbles()).isEmpty()) {
            QThread::msleep(50);
            done = finished();
        }
        if (!done) {
            if (list.isEmpty()) {
                for (int i = 0; i < n; ++i) {
                    const QString err = errors(i);
                    if (!err.isEmpty())
                        list << u"workstation %1 wrote: %2"_s.arg(i + 1).arg(err);
                }
                // Nobody stumbled: some copy is stuck. What each one showed, and
                // on standard error where its threads stand, say where.
                for (int i = 0; i < n; ++i) {
                    list << u"workstation %1 showed %2"_s.arg(i + 1).arg(windows(i).join(u", "_s));
                    if (processes[i]->state() == QProcess::Running)
                        std::fprintf(stderr, "== workstation %d's threads\n%s\n", i + 1,
                                     qPrintable(stacks(processes[i]->processId())));
                }
            }
            results[0].failure
                = u"the forms' writes were not done within %1 ms. %2"_s.arg(ms).arg(list.join(u"; "_s));
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!ready[i])
            results[i].failure = u"no form within %1 ms: %2"_s.arg(ms).arg(errors(i));
        processes[i]->kill();
        processes[i]->waitForFinished(5000);
    }
    return results;
}
