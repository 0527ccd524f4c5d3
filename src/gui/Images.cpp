#include "gui/Images.h"

#include "common/Error.h"
#include "common/PreloadedImages.h"
#include "common/ProgramPaths.h"
#include "gui/ThemeIconFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QThreadPool>

#include <memory>
#include <mutex>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QPixmap letter(const QString& text, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF rect(QPointF(1, 1), QSizeF(size) - QSizeF(2, 2));
    path.addRoundedRect(rect, rect.width() / 6, rect.height() / 6);
    painter.fillPath(path, QColor(0x3d, 0x6e, 0xa8));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(6, size.height() / 2));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, text.left(1).toUpper());
    return pixmap;
}

// Without a desktop session Qt names no icon theme (or only "hicolor", which
// holds application icons): the coloured Tango theme then gives the pictures,
// with Adwaita for names it lacks.
void chooseTheme()
{
    static const bool chosen = [] {
        const QString theme = QIcon::themeName();
        if (theme.isEmpty() || theme == u"hicolor") {
            QIcon::setThemeName(QStringLiteral("Tango"));
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        }
        return true;
    }();
    Q_UNUSED(chosen);
}

void savePng(const QImage& image, const QString& file)
{
    // A folder that cannot be written only costs the next run the drawing.
    QSaveFile target(file);
    if (target.open(QIODevice::WriteOnly) && image.save(&target, "PNG"))
        target.commit();
}

// An icon to draw ahead, drawn once by whichever comes first: the thread
// that draws icons ahead or the form that asks for it.
struct Preloaded
{
    IconThemes themes;
    QString name;
    QSize size;
    QString file; // where to store it; "" keeps it for the run only
    QImage image; // null: left to Qt
    std::once_flag drawn;

    void draw()
    {
        std::call_once(drawn, [this] {
            image = drawThemeIcon(themeIconFile(themes, name, std::min(size.width(), size.height())), size);
            if (!image.isNull() && !file.isEmpty())
                savePng(image, file);
        });
    }
};

// Rendered theme icons, kept for the run and, when a folder is given, on disk
// between runs: the themes' scalable pictures are large SVG files that take
// several milliseconds each to read and draw, and the menus show some twenty
// of them at sizes no theme has as a bitmap. A stored picture belongs to a
// fingerprint of the themes in use (their names, and the dates of their index
// and cache files, which a package update rewrites) and of Qt's version, so a
// changed theme is drawn afresh; pictures of other fingerprints are removed.
class IconCache
{
public:
    IconCache() { m_thread.setMaxThreadCount(1); }

    void useFolder(const QString& folder)
    {
        forgetPreloaded();
        m_folder = folder;
        m_memory.clear();
        m_fingerprint.clear();
        // Nothing stored for these themes: icons will be drawn, and looking
        // them up in the themes is most of that work.
        const QString sample = filePath(u"x"_s);
        if (!sample.isEmpty() && QDir(QFileInfo(sample).path()).isEmpty()) {
            m_stop = false;
            m_thread.start([this, themes = currentIconThemes()] { prepareIconThemes(themes, m_stop); });
        }
    }

    bool contains(const QString& key)
    {
        if (m_memory.contains(key) || m_preloaded.contains(key))
            return true;
        const QString file = filePath(key);
        return !file.isEmpty() && QFileInfo::exists(file);
    }

    // Finds and draws the icon in the thread that draws icons ahead, which
    // also stores it in the folder; only thread-safe classes (QImage,
    // QSvgRenderer, QSettings, QSaveFile) are used there.
    void preload(const QString& key, const QString& name, const QSize& size)
    {
        auto icon = std::make_shared<Preloaded>();
        icon->themes = currentIconThemes();
        icon->name = name;
        icon->size = size;
        icon->file = filePath(key);
        m_preloaded.insert(key, icon);
        m_thread.start([this, icon] {
            if (!m_stop)
                icon->draw();
        });
    }

    // The icon drawn ahead for `key`, kept for the run; none when it was
    // not drawn ahead or its picture could not be named for certain. One the
    // thread has not begun yet is drawn here and now, the same way: the form
    // never waits behind a busy thread.
    std::optional<QPixmap> takePreloaded(const QString& key)
    {
        const auto it = m_preloaded.find(key);
        if (it == m_preloaded.end())
            return std::nullopt;
        const std::shared_ptr<Preloaded> icon = *it;
        m_preloaded.erase(it);
        icon->draw();
        if (icon->image.isNull())
            return std::nullopt;
        QPixmap pixmap = QPixmap::fromImage(icon->image);
        m_memory.insert(key, pixmap);
        return pixmap;
    }

    std::optional<QPixmap> find(const QString& key)
    {
        if (const auto it = m_memory.constFind(key); it != m_memory.cend())
            return *it;
        const QString file = filePath(key);
        if (file.isEmpty())
            return std::nullopt;
        QImage image;
        if (!image.load(file, "PNG"))
            return std::nullopt;
        QPixmap pixmap = QPixmap::fromImage(std::move(image));
        pixmap.setDevicePixelRatio(ratio());
        m_memory.insert(key, pixmap);
        return pixmap;
    }

    void store(const QString& key, const QPixmap& pixmap)
    {
        m_memory.insert(key, pixmap);
        const QString file = filePath(key);
        if (file.isEmpty())
            return;
        savePng(pixmap.toImage(), file);
    }

    static qreal ratio() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

private:
    // The thread's work only saves later requests time: a run that ends (or
    // changes folder) does not wait for what it has not begun.
    void forgetPreloaded()
    {
        m_stop = true;
        m_thread.waitForDone();
        m_preloaded.clear();
    }

    // <folder>/<fingerprint>/<key>.png, the fingerprint's folder made (and
    // the others removed) on first use; "" without a usable folder.
    QString filePath(const QString& key)
    {
        if (m_folder.isEmpty())
            return {};
        if (m_fingerprint.isEmpty()) {
            m_fingerprint = themesFingerprint();
            QDir folder(m_folder);
            if (!folder.exists(m_fingerprint)) {
                for (const QString& old : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                    QDir(folder.filePath(old)).removeRecursively();
            }
            if (!folder.mkpath(m_fingerprint)) {
                m_folder.clear();
                return {};
            }
        }
        return m_folder + u'/' + m_fingerprint + u'/' + key + u".png"_s;
    }

    static QString themesFingerprint()
    {
        QByteArray data = QByteArray(qVersion());
        for (const QString& theme : {QIcon::themeName(), QIcon::fallbackThemeName(), u"hicolor"_s}) {
            data += '|' + theme.toUtf8();
            for (const QString& path : QIcon::themeSearchPaths()) {
                for (const QString& name : {u"index.theme"_s, u"icon-theme.cache"_s}) {
                    const QFileInfo info(path + u'/' + theme + u'/' + name);
                    if (info.exists()) {
                        data += '|' + info.filePath().toUtf8() + '|'
                            + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '|'
                            + QByteArray::number(info.size());
                    }
                }
            }
        }
        return QString::fromLatin1(
            QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().left(16));
    }

    QString m_folder;
    QString m_fingerprint;
    QHash<QString, QPixmap> m_memory;
    QHash<QString, std::shared_ptr<Preloaded>> m_preloaded;
    std::atomic_bool m_stop = false;
    // One thread: the application's thread keeps the other processor busy
    // building the form, and each further thread costs memory of its own.
    QThreadPool m_thread;
};

IconCache& iconCache()
{
    static IconCache cache;
    // Pictures must not outlive the application object: the run's ones go with it.
    static const bool cleanUp = [] {
        qAddPostRoutine([] { iconCache().useFolder({}); });
        return true;
    }();
    Q_UNUSED(cleanUp);
    return cache;
}

} // namespace

void useIconFolder(const QString& folder)
{
    chooseTheme();
    iconCache().useFolder(folder);
}

namespace {

QString iconKey(const QString& name, const QSize& size)
{
    return u"%1-%2x%3@%4"_s.arg(name).arg(size.width()).arg(size.height()).arg(IconCache::ratio());
}

} // namespace

void preloadThemeIcon(const QString& name, const QSize& size)
{
    chooseTheme();
    // Drawn ahead only at scale 1, where the theme's choice of picture is
    // the plain one themeIconFile follows.
    if (IconCache::ratio() != 1.0 || size.isEmpty())
        return;
    const QString key = iconKey(name, size);
    if (!iconCache().contains(key))
        iconCache().preload(key, name, size);
}

QPixmap themeIcon(const QString& name, const QSize& size, const QString& fallback)
{
    chooseTheme();
    const QString key = iconKey(name, size);
    if (std::optional<QPixmap> ahead = iconCache().takePreloaded(key))
        return *ahead;
    if (std::optional<QPixmap> cached = iconCache().find(key))
        return *cached;
    const QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull()) {
        const QPixmap pixmap = icon.pixmap(size);
        if (!pixmap.isNull()) {
            iconCache().store(key, pixmap);
            return pixmap;
        }
    }
    return letter(fallback.isEmpty() ? name : fallback, size);
}

QPixmap drawnImage(const QString& text, const QColor& background, const QSize& size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, background.lighter(125));
    gradient.setColorAt(1, background.darker(115));
    painter.fillRect(pixmap.rect(), gradient);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(8, size.height() / 5));
    painter.setFont(font);
    painter.setPen(background.lightness() > 140 ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white));
    painter.drawText(pixmap.rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, text);
    return pixmap;
}

void setDrawnImage(QLabel& image, const QString& text, const QColor& background)
{
    if (image.isVisibleTo(image.window()) && image.pixmap().isNull())
        image.setPixmap(drawnImage(text, background, image.size()));
}

bool setPhoto(QLabel& image, const QString& path)
{
    const QPixmap photo = loadImage(path);
    if (photo.isNull())
        return false;
    image.setPixmap(photo);
    return true;
}

void loadLogo(QLabel& logo, QWidget& byDefault, const QString& carpetaFotos, const QString& name)
{
    if (name.isEmpty())
        return;
    QPixmap image;
    try {
        image = loadImage(ProgramPaths::resolve(carpetaFotos, name));
    } catch (const Error&) {
        // A name that leads out of the photos folder is a logo that cannot be loaded.
    }
    if (!image.isNull())
        logo.setPixmap(image);
    // The default picture goes away under a logo: one with clear parts would
    // show it through.
    logo.setVisible(!image.isNull());
    byDefault.setVisible(image.isNull());
}

QPixmap flagImage(const QString& path)
{
    return loadImage(ProgramPaths::resolveExisting(path));
}
