#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

// The pictures of the forms. Icons come from the desktop's freedesktop icon
// theme, or from Tango (then Adwaita) when there is none; both are installed
// by the set-up and required by the package; design pictures (carousel panels,
// default logo) are drawn here. Neither ever fails: a missing icon gives a
// drawn one.

// The theme icon `name` ("document-open", "system-log-out", ...) at `tamaño`
// pixels; when the theme lacks it, a rounded square with the first letter of
// `fallback`.
// Drawn once per run and size, and kept between runs in the folder given to
// useIconFolder (none: only for the run).
QPixmap themeIcon(const QString& name, const QSize& size, const QString& fallback = {});

// Starts drawing the theme icon `name` at `tamaño` in the thread that draws
// icons ahead, when it is neither kept for the run nor stored in the cache
// folder: the first start of a workstation draws the first form's icons on
// the second processor while the form builds, and themeIcon then takes them
// ready, the very pictures it would draw itself. An icon whose picture that
// thread cannot name for certain is drawn by themeIcon as before.
void preloadThemeIcon(const QString& name, const QSize& size);

// Where rendered icons are kept between runs (the user's cache folder);
// forgets those kept for the run. An empty name keeps nothing on disk. When
// the folder holds no icon of the themes in use (the first start), the
// thread that draws icons ahead starts reading the themes at once.
void useIconFolder(const QString& folder);

// A design picture: a soft vertical gradient of `background` with `text` centred,
// at `tamaño` pixels.
QPixmap drawnImage(const QString& text, const QColor& background, const QSize& size);

// Gives `image` the design picture of `text` on `background` at its size, only when
// it shows in its window and has no picture of its own: the shop's photos and
// logo take the place of some, and the shop's type keeps others hidden for good.
void setDrawnImage(QLabel& image, const QString& text, const QColor& background);

// Shows the picture file `path` (read ahead or now) in `image`. A file that is
// not a picture (an empty file, a text, a format Qt cannot read) changes
// nothing: the picture shown stays, or the design picture is drawn later.
// False when nothing was read.
bool setPhoto(QLabel& image, const QString& path);

// The shop's logo `name`, a file of the photos folder `carpetaFotos`, in
// `logo` in place of the default picture `byDefault`. A logo that cannot be
// loaded (a missing file, a file that is not a picture, a name that leads out
// of the photos folder) leaves the default picture, silently. Without a name
// nothing changes.
void loadLogo(QLabel& logo, QWidget& byDefault, const QString& carpetaFotos, const QString& name);

// The country flag in `path`, each piece of the path matched regardless of
// letter case; null when it cannot be read.
QPixmap flagImage(const QString& path);
