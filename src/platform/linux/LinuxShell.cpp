#include "platform/linux/LinuxShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

bool LinuxShell::open(const QString& addressOrFile)
{
    if (addressOrFile.isEmpty())
        return false;
    // An address has a scheme ("https:", "mailto:"); anything else is a path.
    const QUrl url(addressOrFile, QUrl::StrictMode);
    const bool isAddress = url.isValid() && url.scheme().size() > 1;
    return QDesktopServices::openUrl(isAddress ? url : QUrl::fromLocalFile(addressOrFile));
}

QString LinuxShell::desktopFolder() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}
