#include "common/PictureReader.h"

#include "common/IgnoreFailure.h"
#include "common/LogCategories.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// What a pixmap does to a picture read with an alpha channel, done in the
// reading thread instead of on the application's: one whose pixels are all
// opaque (most logos saved with an alpha channel) is drawn as an opaque
// picture, any other one premultiplied. A pixmap given the result takes it
// as it is.
void prepareForScreen(QImage& image)
{
    if (image.format() != QImage::Format_ARGB32)
        return;
    bool opaque = true;
    for (int y = 0; opaque && y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        opaque = std::all_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; });
    }
    image.convertTo(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

} // namespace

PictureReader::~PictureReader()
{
    forget();
}

void PictureReader::preload(const QString& path)
{
    if (path.isEmpty() || m_ahead.contains(path))
        return;
    ignoreFailure<std::system_error>(lcStartup(), "Sin hilo libre: la foto se lee al mostrarla",
                                     [this, &path] {
                                         m_ahead.insert(path, std::async(std::launch::async, [path] {
                                                                  QImage image;
                                                                  image.load(path);
                                                                  prepareForScreen(image);
                                                                  return image;
                                                              }).share());
                                     });
}

QPixmap PictureReader::take(const QString& path)
{
    const auto it = m_ahead.find(path);
    if (it == m_ahead.end())
        return read(path);
    QImage image = it->get();
    // Once the future is gone the picture has no other owner, and the pixmap
    // takes it over instead of copying it (a copy of a photo is a megabyte of
    // fresh memory on the application's thread).
    m_ahead.erase(it);
    return QPixmap::fromImage(std::move(image));
}

void PictureReader::forget()
{
    for (const std::shared_future<QImage>& image : std::as_const(m_ahead))
        image.wait();
    m_ahead.clear();
}

QPixmap PictureReader::read(const QString& path)
{
    // Read past Qt's pixmap cache: the strip's photos come round again and
    // again, and each one kept decoded there would make an idle form's memory
    // grow with the number of photos.
    return QPixmap::fromImage(QImage(path));
}
