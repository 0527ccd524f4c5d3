#include "gui/ThemeIconFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QSettings>
#include <QSvgRenderer>

#include <algorithm>
#include <dirent.h>

using namespace Qt::StringLiterals;

namespace {

// A folder of a theme, as its index.theme describes it.
struct ThemeFolder
{
    QString path;
    enum Kind
    {
        Fixed,
        Scalable,
        Threshold
    };
    Kind type = Threshold;
    int size = 0;
    int minimum = 0;
    int maximum = 0;
    int threshold = 2;
    int scale = 1;

    bool matches(int side) const
    {
        if (scale != 1)
            return false;
        switch (type) {
        case Fixed:
            return side == size;
        case Scalable:
            return side >= minimum && side <= maximum;
        case Threshold:
            return side >= size - threshold && side <= size + threshold;
        }
        return false;
    }
};

struct Theme
{
    bool valid = false;
    QStringList content; // <search path>/<theme> folders that exist
    QList<ThemeFolder> folders;
    QStringList parents;
};

Theme readThemeFromDisk(const IconThemes& themes, const QString& name)
{
    Theme theme;
    QString index;
    for (const QString& path : themes.paths) {
        const QString folder = QDir(path).path() + u'/' + name;
        if (QFileInfo(folder).isDir())
            theme.content << folder;
        if (index.isEmpty() && QFileInfo::exists(folder + u"/index.theme"_s))
            index = folder + u"/index.theme"_s;
    }
    theme.valid = !index.isEmpty();
    if (!theme.valid)
        return theme;
    const QSettings reader(index, QSettings::IniFormat);
    for (const QString& key : reader.allKeys()) {
        if (!key.endsWith(u"/Size"_s))
            continue;
        const int size = reader.value(key).toInt();
        if (size == 0)
            continue;
        ThemeFolder c;
        c.path = key.left(key.size() - 5);
        c.size = size;
        const QString type = reader.value(c.path + u"/Type"_s).toString();
        c.type = type == u"Fixed"_s ? ThemeFolder::Fixed
            : type == u"Scalable"_s ? ThemeFolder::Scalable
                                    : ThemeFolder::Threshold;
        c.threshold = reader.value(c.path + u"/Threshold"_s, 2).toInt();
        c.minimum = reader.value(c.path + u"/MinSize"_s, size).toInt();
        c.maximum = reader.value(c.path + u"/MaxSize"_s, size).toInt();
        c.scale = reader.value(c.path + u"/Scale"_s, 1).toInt();
        theme.folders << c;
    }
    theme.parents = reader.value(u"Icon Theme/Inherits"_s).toStringList();
    theme.parents.removeAll(QString());
    if (theme.parents.isEmpty() && !themes.alternative.isEmpty())
        theme.parents << themes.alternative;
    if (!theme.parents.contains(u"hicolor"_s))
        theme.parents << u"hicolor"_s;
    return theme;
}

// Themes read once per run: the threads that draw icons ahead look up the same
// two or three themes.
Theme readTheme(const IconThemes& themes, const QString& name)
{
    static QMutex latch;
    static QHash<QString, Theme> readValues;
    const QString key = name + u'|' + themes.alternative + u'|' + themes.paths.join(u'|');
    {
        const QMutexLocker lock(&latch);
        if (const auto it = readValues.constFind(key); it != readValues.cend())
            return *it;
    }
    Theme theme = readThemeFromDisk(themes, name);
    const QMutexLocker lock(&latch);
    readValues.insert(key, theme);
    return theme;
}

// Whether the folder holds the file: each folder is listed once per run, since
// a look-up tries each name in every folder of up to three themes (hundreds).
// An empty `file` only lists the folder.
bool exists(const QString& folder, const QString& file)
{
    static QMutex latch;
    static QHash<QString, QSet<QString>> listed;
    const QMutexLocker lock(&latch);
    auto it = listed.find(folder);
    if (it == listed.end()) {
        // Read straight from the directory: most of a theme's folders are
        // missing or small, and QDir's listing costs far more than the
        // reading itself.
        QSet<QString> files;
        if (DIR* dir = opendir(QFile::encodeName(folder).constData())) {
            while (const dirent* entry = readdir(dir)) {
                if (entry->d_name[0] != '.')
                    files.insert(QFile::decodeName(entry->d_name));
            }
            closedir(dir);
        }
        it = listed.insert(folder, files);
    }
    return it->contains(file);
}

// The pictures a theme has for a name, with the folder each is in. Qt puts
// the bitmaps first, each found one before those found earlier.
struct Found
{
    ThemeFolder folder;
    QString path;
};
struct FoundFiles
{
    QList<Found> bitmaps;
    QList<Found> svgs;
    bool empty() const { return bitmaps.isEmpty() && svgs.isEmpty(); }
};

// The theme `themeName` as Qt takes it: itself, or the fallback theme when
// it has no index.
Theme effectiveTheme(const IconThemes& themes, const QString& themeName)
{
    Theme theme = readTheme(themes, themeName);
    if (!theme.valid && !themes.alternative.isEmpty())
        theme = readTheme(themes, themes.alternative);
    return theme;
}

FoundFiles search(const IconThemes& themes, const QString& themeName, const QString& icon, QStringList& seen)
{
    seen << themeName;
    const Theme theme = effectiveTheme(themes, themeName);
    if (!theme.valid)
        return {};
    FoundFiles found;
    QString name = icon;
    while (found.empty()) {
        for (const QString& content : std::as_const(theme.content)) {
            for (const ThemeFolder& folder : std::as_const(theme.folders)) {
                const QString path = content + u'/' + folder.path + u'/';
                if (exists(path, name + u".png"_s))
                    found.bitmaps.prepend({folder, path + name + u".png"_s});
                else if (exists(path, name + u".svg"_s))
                    found.svgs.append({folder, path + name + u".svg"_s});
            }
        }
        const qsizetype script = name.lastIndexOf(u'-');
        if (!found.empty() || script < 0)
            break;
        name.truncate(script);
    }
    if (found.empty()) {
        for (const QString& parent : theme.parents) {
            const QString p = parent.trimmed();
            if (!seen.contains(p))
                found = search(themes, p, icon, seen);
            if (!found.empty())
                break;
        }
    }
    return found;
}

// Reads the themes of the look-up and lists their folders.
void prepare(const IconThemes& themes, const QString& themeName, QStringList& seen,
             const std::atomic_bool& stop)
{
    seen << themeName;
    const Theme theme = effectiveTheme(themes, themeName);
    for (const QString& content : theme.content) {
        for (const ThemeFolder& folder : theme.folders) {
            if (stop)
                return;
            exists(content + u'/' + folder.path + u'/', QString());
        }
    }
    for (const QString& parent : theme.parents) {
        if (!seen.contains(parent.trimmed()))
            prepare(themes, parent.trimmed(), seen, stop);
    }
}

// The one picture of `list` whose folder matches the size exactly; empty
// when none does or several different ones do.
QString unique(const QList<Found>& list, int side)
{
    QString path;
    for (const Found& e : list) {
        if (!e.folder.matches(side))
            continue;
        if (!path.isEmpty() && path != e.path)
            return {};
        path = e.path;
    }
    return path;
}

} // namespace

IconThemes currentIconThemes()
{
    return {QIcon::themeName(), QIcon::fallbackThemeName(), QIcon::themeSearchPaths()};
}

void prepareIconThemes(const IconThemes& themes, const std::atomic_bool& stop)
{
    if (themes.theme.isEmpty())
        return;
    QStringList seen;
    prepare(themes, themes.theme, seen, stop);
}

IconFile themeIconFile(const IconThemes& themes, const QString& name, int side)
{
    if (themes.theme.isEmpty() || name.isEmpty())
        return {};
    QStringList seen;
    const FoundFiles found = search(themes, themes.theme, name, seen);
    // Qt takes a bitmap of an exactly matching size before any scalable picture.
    const bool someBitmap = std::any_of(found.bitmaps.cbegin(), found.bitmaps.cend(),
                                        [side](const Found& e) { return e.folder.matches(side); });
    if (someBitmap) {
        const QString path = unique(found.bitmaps, side);
        return {path, false};
    }
    return {unique(found.svgs, side), true};
}

QImage drawThemeIcon(const IconFile& file, const QSize& size)
{
    if (file.path.isEmpty())
        return {};
    if (!file.scalable) {
        // A bitmap is shown at its size, or made smaller to fit. Qt's pixmaps
        // hold it premultiplied before scaling it: the same roundings here.
        QImage image(file.path);
        if (image.isNull())
            return {};
        if (image.hasAlphaChannel())
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        QSize real = image.size();
        if (real.width() > size.width() || real.height() > size.height())
            real.scale(size, Qt::KeepAspectRatio);
        return real == image.size() ? image
                                    : image.scaled(real, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QSvgRenderer drawing(file.path);
    if (!drawing.isValid())
        return {};
    QSize real = drawing.defaultSize();
    if (!real.isNull())
        real.scale(size, Qt::KeepAspectRatio);
    if (real.isEmpty())
        return {};
    QImage image(real, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing.render(&painter);
    painter.end();
    return image;
}
