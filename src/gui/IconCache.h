#pragma once

#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

struct PreloadedIcon;

// The forms' icons, from the desktop's freedesktop icon theme, or from Tango
// (then Adwaita) when there is none; both are installed by the set-up and
// required by the package. A missing icon gives a drawn one: a rounded square
// with a letter.
//
// Rendered icons are kept for the run and, when a folder is given, on disk
// between runs: the themes' scalable pictures are large SVG files that take
// several milliseconds each to read and draw, and the menus show some twenty
// of them at sizes no theme has as a bitmap. A stored picture belongs to a
// fingerprint of the themes in use (their names, and the dates of their index
// and cache files, which a package update rewrites) and of Qt's version, so a
// changed theme is drawn afresh; pictures of other fingerprints are removed.
//
// One cache lives for the run, created by the program's start after the
// application object and reached through the environment; it has one thread
// of its own that draws icons ahead. Destroying it (or changing its folder)
// drops the drawing not yet begun and waits for the one under way. Used from
// the application's main thread only.
class IconCache
{
public:
    IconCache();
    ~IconCache();

    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;

    // Where rendered icons are kept between runs (the user's cache folder);
    // forgets those kept for the run. An empty name keeps nothing on disk.
    // When the folder holds no icon of the themes in use (the first start),
    // the thread starts reading the themes at once.
    void useFolder(const QString& folder);

    // Starts drawing the theme icon `name` at `size` in the thread, when it is
    // neither kept for the run nor stored in the folder: the first start of a
    // workstation draws the first form's icons on the second processor while
    // the form builds, and icon() then takes them ready, the very pictures it
    // would draw itself. An icon whose picture the thread cannot name for
    // certain is drawn by icon() as before.
    void preload(const QString& name, const QSize& size);

    // The theme icon `name` ("document-open", "system-log-out", ...) at `size`
    // pixels; when the theme lacks it, a rounded square with the first letter
    // of `fallback` (or of the name).
    QPixmap icon(const QString& name, const QSize& size, const QString& fallback = {});

private:
    void chooseTheme();
    static qreal ratio();
    static QString key(const QString& name, const QSize& size);
    bool contains(const QString& key);
    std::optional<QPixmap> takePreloaded(const QString& key);
    std::optional<QPixmap> find(const QString& key);
    void store(const QString& key, const QPixmap& pixmap);
    void forgetPreloaded();
    QString filePath(const QString& key);

    bool m_themeChosen = false;
    QString m_folder;
    QString m_fingerprint;
    QHash<QString, QPixmap> m_memory;
    QHash<QString, std::shared_ptr<PreloadedIcon>> m_preloaded;
    std::atomic_bool m_stop = false;
    // One thread: the application's thread keeps the other processor busy
    // building the form, and each further thread costs memory of its own.
    QThreadPool m_thread;
};
