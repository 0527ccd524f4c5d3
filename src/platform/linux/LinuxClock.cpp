#include "platform/linux/LinuxClock.h"

#include <QThread>

QDateTime LinuxClock::now() const
{
    return QDateTime::currentDateTime();
}

void LinuxClock::sleep(std::chrono::milliseconds duration)
{
    if (duration.count() > 0)
        QThread::msleep(static_cast<unsigned long>(duration.count()));
}
