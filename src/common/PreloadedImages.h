#pragma once

#include <QPixmap>
#include <QString>

// Pictures read ahead. Reading a picture file (the shop's logo, the photos of
// the strip) takes several milliseconds of processor time each, and a form
// reads them while it builds itself. The start names them as soon as it knows
// their files: they are then read in threads of their own while the start
// goes on (and, on more than one processor, at the same time as it), and the
// form takes them ready when it comes to them.
//
// Used from the application's main thread only; the reading threads only read
// their file.

// Starts reading the picture in `path` in a thread of its own (once per file).
void preloadImage(const QString& path);

// The picture in `path`: the one read ahead (waiting for it if it is still
// being read; it is then forgotten, so a later call reads the file anew) or,
// when it was not, read now. Null when the file is not a picture. Either way
// the picture is turned upright as its orientation tag says (a photo taken
// with the phone held sideways), as Qt reads pictures by default.
QPixmap loadImage(const QString& path);

// Forgets the pictures read ahead and not taken, once they are read.
void forgetPreloadedImages();
