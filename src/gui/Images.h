#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

class PictureReader;
class QLabel;
class QWidget;

// The pictures of the forms other than icons (gui/IconCache): design
// pictures (carousel panels, default logo) drawn here, the shop's photos and
// logo, the country's flag. None ever fails: a missing picture leaves the
// drawn one.

// A design picture: a soft vertical gradient of `background` with `text` centred,
// at `tamaño` pixels.
QPixmap drawnImage(const QString& text, const QColor& background, const QSize& size);

// Gives `image` the design picture of `text` on `background` at its size, only when
// it shows in its window and has no picture of its own: the shop's photos and
// logo take the place of some, and the shop's type keeps others hidden for good.
void setDrawnImage(QLabel& image, const QString& text, const QColor& background);

// Shows the picture file `path` (read ahead by `pictures`, or now) in
// `image`. A file that is not a picture (an empty file, a text, a format Qt
// cannot read) changes nothing: the picture shown stays, or the design picture
// is drawn later. False when nothing was read.
bool setPhoto(QLabel& image, const QString& path, PictureReader& pictures);

// The shop's logo `name`, a file of the photos folder `carpetaFotos` (read
// ahead by `pictures`, or now), in `logo` in place of the default picture
// `byDefault`. A logo that cannot be loaded (a missing file, a file that is
// not a picture, a name that leads out of the photos folder, which is logged)
// leaves the default picture. Without a name nothing changes.
void loadLogo(QLabel& logo, QWidget& byDefault, const QString& carpetaFotos, const QString& name,
              PictureReader& pictures);

// The country flag in `path`, each piece of the path matched regardless of
// letter case; null when it cannot be read.
QPixmap flagImage(const QString& path);
