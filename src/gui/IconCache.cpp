#include "gui/IconCache.h"

#include "gui/ThemeIconFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <mutex>

using namespace Qt::StringLiterals;

// An icon to draw ahead, drawn once by whichever comes first: the thread
// that draws icons ahead or the form that asks for it.
struct PreloadedIcon
{
    IconThemes themes;
    QString name;
    QSize size;
    QString file; // where to store it; "" keeps it for the run only
    QImage image; // null: left to Qt
    std::once_flag drawn;

    void draw();
};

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

void savePng(const QImage& image, const QString& file)
{
    // A folder that cannot be written only costs the next run the drawing.
    QSaveFile target(file);
    if (target.open(QIODevice::WriteOnly) && image.save(&target, "PNG"))
        target.commit();
}

QString themesFingerprint()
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
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

void PreloadedIcon::draw()
{
    std::call_once(drawn, [this] {
        image = drawThemeIcon(themeIconFile(themes, name, std::min(size.width(), size.height())), size);
        if (!image.isNull() && !file.isEmpty())
            savePng(image, file);
    });
}

IconCache::IconCache()
{
    m_thread.setMaxThreadCount(1);
}

IconCache::~IconCache()
{
    forgetPreloaded();
}

// Without a desktop session Qt names no icon theme (or only "hicolor", which
// holds application icons): the coloured Tango theme then gives the pictures,
// with Adwaita for names it lacks. Chosen at the first use, once the
// application object exists.
void IconCache::chooseTheme()
{
    if (m_themeChosen)
        return;
    m_themeChosen = true;
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == u"hicolor") {
        QIcon::setThemeName(u"Tango"_s);
        QIcon::setFallbackThemeName(u"Adwaita"_s);
    }
}

void IconCache::useFolder(const QString& folder)
{
    chooseTheme();
    forgetPreloaded();
    m_folder = folder;
    m_memory.clear();
    m_fingerprint.clear();
    // Nothing stored for these themes: icons will be drawn, and looking them
    // up in the themes is most of that work.
    const QString sample = filePath(u"x"_s);
    if (!sample.isEmpty() && QDir(QFileInfo(sample).path()).isEmpty()) {
        m_stop = false;
        m_thread.start([this, themes = currentIconThemes()] { prepareIconThemes(themes, m_stop); });
    }
}

void IconCache::preload(const QString& name, const QSize& size)
{
    chooseTheme();
    // Drawn ahead only at scale 1, where the theme's choice of picture is the
    // plain one themeIconFile follows.
    if (ratio() != 1.0 || size.isEmpty())
        return;
    const QString iconKey = key(name, size);
    if (contains(iconKey))
        return;
    // Found and drawn in the thread, which also stores it in the folder; only
    // thread-safe classes (QImage, QSvgRenderer, QSettings, QSaveFile) are
    // used there.
    auto icon = std::make_shared<PreloadedIcon>();
    icon->themes = currentIconThemes();
    icon->name = name;
    icon->size = size;
    icon->file = filePath(iconKey);
    m_preloaded.insert(iconKey, icon);
    m_stop = false;
    m_thread.start([this, icon] {
        if (!m_stop)
            icon->draw();
    });
}

QPixmap IconCache::icon(const QString& name, const QSize& size, const QString& fallback)
{
    chooseTheme();
    const QString iconKey = key(name, size);
    if (std::optional<QPixmap> ahead = takePreloaded(iconKey))
        return *ahead;
    if (std::optional<QPixmap> cached = find(iconKey))
        return *cached;
    const QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull()) {
        const QPixmap pixmap = icon.pixmap(size);
        if (!pixmap.isNull()) {
            store(iconKey, pixmap);
            return pixmap;
        }
    }
    return letter(fallback.isEmpty() ? name : fallback, size);
}

qreal IconCache::ratio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

QString IconCache::key(const QString& name, const QSize& size)
{
    return u"%1-%2x%3@%4"_s.arg(name).arg(size.width()).arg(size.height()).arg(ratio());
}

bool IconCache::contains(const QString& key)
{
    if (m_memory.contains(key) || m_preloaded.contains(key))
        return true;
    const QString file = filePath(key);
    return !file.isEmpty() && QFileInfo::exists(file);
}

// The icon drawn ahead for `key`, kept for the run; none when it was not
// drawn ahead or its picture could not be named for certain. One the thread
// has not begun yet is drawn here and now, the same way: the form never waits
// behind a busy thread.
std::optional<QPixmap> IconCache::takePreloaded(const QString& key)
{
    const auto it = m_preloaded.find(key);
    if (it == m_preloaded.end())
        return std::nullopt;
    const std::shared_ptr<PreloadedIcon> icon = *it;
    m_preloaded.erase(it);
    icon->draw();
    if (icon->image.isNull())
        return std::nullopt;
    QPixmap pixmap = QPixmap::fromImage(icon->image);
    m_memory.insert(key, pixmap);
    return pixmap;
}

std::optional<QPixmap> IconCache::find(const QString& key)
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

void IconCache::store(const QString& key, const QPixmap& pixmap)
{
    m_memory.insert(key, pixmap);
    const QString file = filePath(key);
    if (!file.isEmpty())
        savePng(pixmap.toImage(), file);
}

// The thread's work only saves later requests time: a run that ends (or
// changes folder) does not wait for what it has not begun.
void IconCache::forgetPreloaded()
{
    m_stop = true;
    m_thread.waitForDone();
    m_preloaded.clear();
}

// <folder>/<fingerprint>/<key>.png, the fingerprint's folder made (and the
// others removed) on first use; "" without a usable folder.
QString IconCache::filePath(const QString& key)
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
