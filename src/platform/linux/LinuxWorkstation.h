#pragma once

#include "platform/Workstation.h"

class LinuxWorkstation : public Workstation
{
public:
    QString hostName() const override;
    // The contents of /etc/machine-id (hex text), "" when unknown.
    QString machineId() const override;
    QString cacheFolder() const override { return userCacheFolder(); }
    QString logFile() const override { return userLogFile(); }

    // $XDG_CACHE_HOME/portalyx, or ~/.cache/portalyx; "" when neither the
    // cache setting nor the home names an existing absolute folder.
    static QString userCacheFolder();
    // $XDG_STATE_HOME/portalyx/portalyx.log, or ~/.local/state/portalyx/portalyx.log;
    // "" when neither names an absolute folder.
    static QString userLogFile();
    // The folder the environment variable names, when it is absolute and
    // exists; "" otherwise.
    static QString environmentFolder(const char* variable);
};
