#include "platform/linux/LinuxRegionalSettings.h"

#include <QProcess>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {
const auto kShortDateKey = "sShortDate"_L1;
}

LinuxRegionalSettings::LinuxRegionalSettings(QString settingsFile)
    : m_file(settingsFile.isEmpty() ? defaultSettingsFile() : std::move(settingsFile))
{ }

QString LinuxRegionalSettings::defaultSettingsFile()
{
    const QString relocated = qEnvironmentVariable("PORTALYX_REGIONAL_SETTINGS");
    if (!relocated.isEmpty())
        return relocated;
    return QSettings(QSettings::IniFormat, QSettings::UserScope, u"Quorvex"_s, u"Regional"_s).fileName();
}

bool LinuxRegionalSettings::setShortDateFormat(const QString& format)
{
    QSettings settings(m_file, QSettings::IniFormat);
    if (!settings.isWritable())
        return false;
    settings.setValue(kShortDateKey, format);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString LinuxRegionalSettings::shortDateFormat() const
{
    return QSettings(m_file, QSettings::IniFormat).value(kShortDateKey).toString();
}

void LinuxRegionalSettings::broadcastSettingsChange()
{
    // Without a session bus nobody listens; dbus-send is started and not waited for.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QProcess::startDetached(u"dbus-send"_s,
                            {u"--session"_s, u"--type=signal"_s, u"/com/quorvex/Regional"_s,
                             u"com.quorvex.Regional.SettingsChanged"_s});
}
