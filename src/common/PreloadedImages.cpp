#include "common/PreloadedImages.h"

#include <QHash>
#include <QImage>

#include <future>
#include <system_error>

namespace {

QHash<QString, std::shared_future<QImage>>& anticipadas()
{
    static QHash<QString, std::shared_future<QImage>> imagenes;
    return imagenes;
}

} // namespace

void preloadImage(const QString& ruta)
{
    if (ruta.isEmpty() || anticipadas().contains(ruta))
        return;
    try {
        anticipadas().insert(ruta, std::async(std::launch::async, [ruta] {
                                       QImage imagen;
                                       imagen.load(ruta);
                                       return imagen;
                                   }).share());
    } catch (const std::system_error&) {
        // No thread to spare: the form reads the file itself.
    }
}

QPixmap loadImage(const QString& ruta)
{
    const auto it = anticipadas().find(ruta);
    if (it == anticipadas().end()) {
        // Read past Qt's pixmap cache: the strip's photos come round again
        // and again, and each one kept decoded there would make an idle
        // form's memory grow with the number of photos.
        return QPixmap::fromImage(QImage(ruta));
    }
    const QImage imagen = it->get();
    anticipadas().erase(it);
    return QPixmap::fromImage(imagen);
}

void forgetPreloadedImages()
{
    for (const std::shared_future<QImage>& imagen : std::as_const(anticipadas()))
        imagen.wait();
    anticipadas().clear();
}
