#include "platform/linux/LinuxWorkstation.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

using namespace Qt::StringLiterals;

QString LinuxWorkstation::hostName() const
{
    return QSysInfo::machineHostName();
}

QString LinuxWorkstation::machineId() const
{
    return QString::fromLatin1(QSysInfo::machineUniqueId().trimmed());
}

QString LinuxWorkstation::environmentFolder(const char* variable)
{
    const QString path = qEnvironmentVariable(variable);
    return !path.isEmpty() && QDir::isAbsolutePath(path) && QFileInfo(path).isDir() ? path : QString();
}

QString LinuxWorkstation::userLogFile()
{
    // The state folder need not exist yet: the log makes it.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state)) {
        const QString home = environmentFolder("HOME");
        if (home.isEmpty())
            return {};
        state = QDir(home).filePath(u".local/state"_s);
    }
    return QDir(state).filePath(u"portalyx/portalyx.log"_s);
}

QString LinuxWorkstation::userCacheFolder()
{
    if (const QString cache = environmentFolder("XDG_CACHE_HOME"); !cache.isEmpty())
        return QDir(cache).filePath(u"portalyx"_s);
    if (const QString home = environmentFolder("HOME"); !home.isEmpty())
        return QDir(home).filePath(u".cache/portalyx"_s);
    return {};
}
