#pragma once

#include <QString>

// The workstation's regional settings shared by the suite's programs.
class RegionalSettings
{
public:
    virtual ~RegionalSettings() = default;
    // Sets the short date format ("dd/MM/yyyy"); false when the system refused it.
    virtual bool setShortDateFormat(const QString& format) = 0;
    virtual QString shortDateFormat() const = 0;
    // Tells the running suite programs that the settings changed; does not wait.
    virtual void broadcastSettingsChange() = 0;
};
