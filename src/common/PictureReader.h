#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <future>

// Pictures read ahead. Reading a picture file (the shop's logo, the photos of
// the strip, the employees' photos) takes several milliseconds of processor
// time each, and a form reads them while it builds itself. The start names
// them as soon as it knows their files: each is then read in a thread of its
// own while the start goes on (and, on more than one processor, at the same
// time as it), and the form takes it ready when it comes to it.
//
// One reader lives for the run, created by the program's start and reached
// through the environment. Used from the application's main thread only; the
// reading threads only read their file. Destroying the reader waits for the
// reads still under way.
class PictureReader
{
public:
    PictureReader() = default;
    ~PictureReader();

    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    // Starts reading the picture in `path` in a thread of its own (once per file).
    void preload(const QString& path);

    // The picture in `path`: the one read ahead (waiting for it if it is still
    // being read; it is then forgotten, so a later call reads the file anew) or,
    // when it was not, read now. Null when the file is not a picture.
    QPixmap take(const QString& path);

    // Forgets the pictures read ahead and not taken, once they are read.
    void forget();

    // The picture in `path`, read now. Null when the file is not a picture.
    // Either way the picture is turned upright as its orientation tag says (a
    // photo taken with the phone held sideways), as Qt reads pictures by default.
    static QPixmap read(const QString& path);

private:
    QHash<QString, std::shared_future<QImage>> m_ahead;
};
