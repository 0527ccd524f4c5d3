#pragma once

#include <QString>
#include <QStringList>

// Starts a program or batch file without waiting for it.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;
    // `program` is a file name in `workingFolder` or a path. A name written "x.exe"
    // is looked up as written, then without ".exe"; a ".bat" file is a shell script
    // run by /bin/sh. Throws PlatformError (in Spanish, naming the program) when it
    // cannot be started. Returns the process id.
    virtual qint64 startDetached(const QString& program, const QStringList& arguments,
                                 const QString& workingFolder) = 0;
};
