#pragma once

#include "platform/RegionalSettings.h"

// The suite's regional settings of this computer: an INI file in the system
// configuration scope (organisation "Quorvex", application "Regional"), which
// the environment variable PORTALYX_REGIONAL_SETTINGS relocates for tests and demos.
// The change broadcast is a D-Bus signal on the session bus, when there is one:
// interface com.quorvex.Regional, member SettingsChanged, path /com/quorvex/Regional.
class LinuxRegionalSettings : public RegionalSettings
{
public:
    // `settingsFile` "": the relocated or the system-scope file.
    explicit LinuxRegionalSettings(QString settingsFile = {});

    bool setShortDateFormat(const QString& format) override;
    QString shortDateFormat() const override;
    void broadcastSettingsChange() override;

    static QString defaultSettingsFile();
    QString settingsFile() const { return m_file; }

private:
    QString m_file;
};
