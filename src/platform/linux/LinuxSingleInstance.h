#pragma once

#include "platform/SingleInstance.h"

#include <QLockFile>

#include <map>
#include <memory>

// One lock file per program type, in a folder that only the user owns (see
// defaultLockFolder()). A lock whose holder died is detected by its process id
// and taken over.
class LinuxSingleInstance : public SingleInstance
{
public:
    // `lockFolder` "": the default folder.
    explicit LinuxSingleInstance(QString lockFolder = {});

    // Throws PlatformError when the lock folder or file cannot be used at all
    // (ending silently there would look like a second copy).
    bool acquire(const QString& programType) override;

    static QString defaultLockFolder();
    QString lockFilePath(const QString& programType) const;

private:
    QString m_folder;
    std::map<QString, std::unique_ptr<QLockFile>> m_locks;
};
