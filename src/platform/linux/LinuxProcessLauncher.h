#pragma once

#include "platform/ProcessLauncher.h"

// Starts programs with QProcess. Names are resolved in the working folder without
// regard to case, as the suite's executables are named on the original file system.
class LinuxProcessLauncher : public ProcessLauncher
{
public:
    bool isRunning(qint64 pid) override;
    qint64 startDetached(const QString& program, const QStringList& arguments,
                         const QString& workingFolder) override;
    RunResult run(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& extraEnvironment, std::chrono::milliseconds timeout) override;
};
