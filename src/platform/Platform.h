#pragma once

#include "common/ProductInfo.h"
#include "platform/Clock.h"
#include "platform/ProcessLauncher.h"
#include "platform/RegionalSettings.h"
#include "platform/Screen.h"
#include "platform/Shell.h"
#include "platform/SingleInstance.h"
#include "platform/TouchInput.h"
#include "platform/WindowSystem.h"
#include "platform/WindowVisibility.h"
#include "platform/Workstation.h"

// The operating-system services the program uses, handed to whoever needs them.
// The application builds it from the Linux implementation (LinuxPlatform), tests
// from FakePlatform. Nothing outside src/platform/ reaches the OS services directly.
struct Platform
{
    SingleInstance& singleInstance;
    ProductInfo& product;
    RegionalSettings& regionalSettings;
    WindowSystem& windows;
    Shell& shell;
    ProcessLauncher& processes;
    Clock& clock;
    Screen& screen;
    Workstation& workstation;
    TouchInput& touch;
    WindowVisibility& visibility;
};
