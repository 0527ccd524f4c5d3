#include "login/TouchPadChoice.h"

bool showsTouchPad(InstallationSettings::Keyboard keyboard, bool hasTouchScreen)
{
    switch (keyboard) {
    case InstallationSettings::Keyboard::Touch:
        return true;
    case InstallationSettings::Keyboard::Physical:
        return false;
    case InstallationSettings::Keyboard::Auto:
        break;
    }
    return hasTouchScreen;
}
