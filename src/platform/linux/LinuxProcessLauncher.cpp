#include "platform/linux/LinuxProcessLauncher.h"

#include "platform/PlatformError.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

int clampedMilliseconds(std::chrono::milliseconds duration)
{
    const auto count = duration.count();
    if (count < 0)
        return 0;
    if (count > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(count);
}

} // namespace

qint64 LinuxProcessLauncher::startDetached(const QString& program, const QStringList& arguments,
                                           const QString& workingFolder)
{
    const PlatformError notStarted = PlatformError::programNotStarted(program);
    const QString file = resolveProgram(program, workingFolder);
    if (file.isEmpty())
        throw notStarted;

    QProcess process;
    if (file.endsWith(u".bat"_s, Qt::CaseInsensitive)) {
        // The suite's batch files are shell scripts here.
        process.setProgram(u"/bin/sh"_s);
        process.setArguments(QStringList {file} + arguments);
    } else {
        if (!QFileInfo(file).isExecutable())
            throw notStarted;
        process.setProgram(file);
        process.setArguments(arguments);
    }
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        throw notStarted;
    return pid;
}

bool LinuxProcessLauncher::isRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    // The third field of /proc/<pid>/stat is the state; an ended process that
    // its parent has not reaped yet shows "Z".
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd >= 0 && nameEnd + 2 < line.size() && line.at(nameEnd + 2) != 'Z'
        && line.at(nameEnd + 2) != 'X';
}

ProcessLauncher::RunResult LinuxProcessLauncher::run(const QString& program, const QStringList& arguments,
                                                     const QProcessEnvironment& extraEnvironment,
                                                     std::chrono::milliseconds timeout)
{
    RunResult result;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extraEnvironment);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());

    const QDeadlineTimer deadline(clampedMilliseconds(timeout));
    process.start(program, arguments);
    // Starting is quick on Linux (fork and exec); the wait for the end is what the timeout bounds.
    if (!process.waitForStarted(qMax(1000, static_cast<int>(deadline.remainingTime())))) {
        result.standardError = process.errorString().toUtf8();
        return result;
    }
    result.started = true;

    if (!process.waitForFinished(qMax(1, static_cast<int>(deadline.remainingTime())))) {
        process.kill();
        process.waitForFinished(5000);
        result.standardError = process.readAllStandardError();
        return result;
    }
    result.finished = true;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardError = process.readAllStandardError();
    return result;
}
