#include "platform/linux/LinuxScreen.h"

#include <QGuiApplication>
#include <QScreen>

QSizeF LinuxScreen::sizeTwips() const
{
    QSize pixels(1024, 768);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            pixels = screen->size();
    }
    return toTwips(pixels);
}

QSizeF LinuxScreen::toTwips(QSize pixels)
{
    return QSizeF(pixels.width() * kUnitsPerPixel, pixels.height() * kUnitsPerPixel);
}
