#pragma once

#include "platform/RegionalSettings.h"

// The suite's regional settings of the user: an INI file in the user's
// configuration folder (organisation "Quorvex", application "Regional", so
// ~/.config/Quorvex/Regional.ini; each user has their own, as on Windows), which
// the environment variable PORTALYX_REGIONAL_SETTINGS relocates for tests and demos.
// The change broadcast is a D-Bus signal on the session bus, when there is one:
// interface com.quorvex.Regional, member SettingsChanged, path /com/quorvex/Regional.
class LinuxRegionalSettings : public RegionalSettings
{
public:
    // `settingsFile` "": the relocated or the user's file.
    explicit LinuxRegionalSettings(QString settingsFile = {});

    bool setShortDateFormat(const QString& format) override;
    QString shortDateFormat() const override;
    void broadcastSettingsChange() override;

    static QString defaultSettingsFile();
    QString settingsFile() const { return m_file; }

private:
    QString m_file;
};
