#pragma once

#include "common/InstallationSettings.h"

// Whether the login forms show their on-screen pad: with a touch screen when
// the installation leaves it to the workstation (auto), always or never when
// it says so.
bool showsTouchPad(InstallationSettings::Keyboard keyboard, bool hasTouchScreen);
