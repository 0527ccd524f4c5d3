#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

// Starts programs: the suite's executables without waiting, and helper tools
// (pg_dump, ...) waiting for their end.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;

    // `program` is a file name in `workingFolder` or a path. A name written "x.exe"
    // is looked up as written, then without ".exe"; a ".bat" file is a shell script
    // run by /bin/sh. Throws PlatformError (in Spanish, naming the program) when it
    // cannot be started. Returns the process id.
    virtual qint64 startDetached(const QString& program, const QStringList& arguments,
                                 const QString& workingFolder)
        = 0;
    // True while the process `pid` that startDetached returned has not ended.
    virtual bool isRunning(qint64 pid) = 0;

    struct RunResult
    {
        bool started = false;
        bool finished = false; // false: killed after the timeout
        int exitCode = -1;
        QByteArray standardError;
    };
    // Runs a tool found on PATH and waits at most `timeout` for it; a tool still
    // running then is killed. `extraEnvironment` is added to this process's
    // environment (secrets go there, never on the command line).
    virtual RunResult run(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& extraEnvironment, std::chrono::milliseconds timeout)
        = 0;

    // The file that startDetached starts for `program`, "" when there is none:
    // the name as written, then without ".exe", each matched exactly first and
    // then without regard to case (the suite's names come from a file system
    // that ignores case). One rule for every launcher, the fakes included.
    static QString resolveProgram(const QString& program, const QString& workingFolder);
};
