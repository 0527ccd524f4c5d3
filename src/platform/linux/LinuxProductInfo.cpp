#include "platform/linux/LinuxProductInfo.h"

#include <QCoreApplication>

LinuxProductInfo::LinuxProductInfo(QString productName, QString programFolder, QString dataFolder)
    : m_productName(std::move(productName))
    , m_programFolder(std::move(programFolder))
    , m_dataFolder(std::move(dataFolder))
{ }

ProductVersion LinuxProductInfo::version() const
{
    return {PORTALYX_VERSION_MAJOR, PORTALYX_VERSION_MINOR, PORTALYX_VERSION_PATCH};
}

QString LinuxProductInfo::programFolder() const
{
    return m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
}

QString LinuxProductInfo::dataFolder() const
{
    return m_dataFolder.isEmpty() ? programFolder() : m_dataFolder;
}
