#include "platform/linux/LinuxTouchInput.h"

#include <QGuiApplication>
#include <QInputDevice>

bool LinuxTouchInput::hasTouchScreen() const
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QList<const QInputDevice*> devices = QInputDevice::devices();
    return std::any_of(devices.cbegin(), devices.cend(), [](const QInputDevice* device) {
        return device->type() == QInputDevice::DeviceType::TouchScreen;
    });
}
