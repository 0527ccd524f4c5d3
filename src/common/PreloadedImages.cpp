#include "common/PreloadedImages.h"

#include <QHash>
#include <QImage>

#include <future>
#include <system_error>

namespace {

QHash<QString, std::shared_future<QImage>>& aheadImages()
{
    static QHash<QString, std::shared_future<QImage>> images;
    return images;
}

} // namespace

void preloadImage(const QString& path)
{
    if (path.isEmpty() || aheadImages().contains(path))
        return;
    try {
        aheadImages().insert(path, std::async(std::launch::async, [path] {
                                       QImage image;
                                       image.load(path);
                                       return image;
                                   }).share());
    } catch (const std::system_error&) {
        // No thread to spare: the form reads the file itself.
    }
}

QPixmap loadImage(const QString& path)
{
    const auto it = aheadImages().find(path);
    if (it == aheadImages().end()) {
        // Read past Qt's pixmap cache: the strip's photos come round again
        // and again, and each one kept decoded there would make an idle
        // form's memory grow with the number of photos.
        return QPixmap::fromImage(QImage(path));
    }
    const QImage image = it->get();
    aheadImages().erase(it);
    return QPixmap::fromImage(image);
}

void forgetPreloadedImages()
{
    for (const std::shared_future<QImage>& image : std::as_const(aheadImages()))
        image.wait();
    aheadImages().clear();
}
