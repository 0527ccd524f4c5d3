#pragma once

#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxProcessLauncher.h"
#include "platform/linux/LinuxProductInfo.h"
#include "platform/linux/LinuxRegionalSettings.h"
#include "platform/linux/LinuxScreen.h"
#include "platform/linux/LinuxShell.h"
#include "platform/linux/LinuxSingleInstance.h"
#include "platform/linux/LinuxTouchInput.h"
#include "platform/linux/LinuxWindowSystem.h"
#include "platform/linux/LinuxWindowVisibility.h"
#include "platform/linux/LinuxWorkstation.h"
#include "platform/Platform.h"

// The Linux implementation of every platform service, built in one line by the
// program's entry point:  LinuxPlatform linux(QStringLiteral(PORTALYX_PRODUCT_NAME));
struct LinuxPlatform
{
    // `programFolder` "": the folder of the running executable; `dataFolder`
    // "": the program folder.
    explicit LinuxPlatform(const QString& productName, const QString& programFolder = {},
                           const QString& dataFolder = {})
        : product(productName, programFolder, dataFolder)
    { }

    LinuxSingleInstance singleInstance;
    LinuxProductInfo product;
    LinuxRegionalSettings regionalSettings;
    LinuxWindowSystem windows;
    LinuxShell shell;
    LinuxProcessLauncher processes;
    LinuxClock clock;
    LinuxScreen screen;
    LinuxWorkstation workstation;
    LinuxTouchInput touch;
    LinuxWindowVisibility visibility;

    Platform platform()
    {
        return Platform {singleInstance, product, regionalSettings, windows, shell,     processes,
                         clock,          screen,  workstation,      touch,   visibility};
    }
};
