#include "platform/linux/LinuxWorkstation.h"

#include <QSysInfo>

QString LinuxWorkstation::hostName() const
{
    return QSysInfo::machineHostName();
}

QString LinuxWorkstation::machineId() const
{
    return QString::fromLatin1(QSysInfo::machineUniqueId().trimmed());
}
