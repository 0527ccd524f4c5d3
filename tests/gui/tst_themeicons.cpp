// Theme icons: drawn once, then kept for the run and in the cache folder
// between runs; a changed theme, a damaged stored picture or a folder that
// cannot be written never gives a wrong or missing icon.
#include "gui/IconCache.h"
#include "gui/ThemeIconFile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The stored pictures under the cache folder.
QStringList savedFiles(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, {u"*.png"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QImage argb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QRgb centre(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

class TestThemeIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The offscreen platform names no icon folders; the desktop ones do.
        if (QIcon::themeSearchPaths().filter(u"/usr/share/icons"_s).isEmpty())
            QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << u"/usr/share/icons"_s);
    }

    void init()
    {
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.path() + u"/iconos"_s;
        m_icons.emplace();
        m_icons->useFolder(m_folder);
        if (QIcon::fromTheme(u"help-browser"_s).isNull())
            QSKIP("No icon theme installed (scripts/install-deps.sh installs Tango and Adwaita)");
    }

    void cleanup()
    {
        m_icons.reset();
        QDir(m_folder).removeRecursively();
    }

    // The first request draws the theme's picture and stores it; a later run
    // (the run's pictures forgotten) reads the stored one, and only that.
    void savesAndReuses()
    {
        const QPixmap first = m_icons->icon(u"help-browser"_s, QSize(45, 45), u"Ayuda"_s);
        QCOMPARE(first.size(), QSize(45, 45));
        const QStringList files = savedFiles(m_folder);
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().endsWith(u"/help-browser-45x45@1.png"_s));
        QCOMPARE(QImage(files.first()).convertToFormat(QImage::Format_ARGB32),
                 first.toImage().convertToFormat(QImage::Format_ARGB32));

        // What is stored is what the next run shows: a stand-in picture proves it is read.
        QImage mark(45, 45, QImage::Format_ARGB32);
        mark.fill(Qt::red);
        QVERIFY(mark.save(files.first(), "PNG"));
        m_icons->useFolder(m_folder);
        QCOMPARE(centre(m_icons->icon(u"help-browser"_s, QSize(45, 45))), QColor(Qt::red).rgb());
        // Another size is another picture.
        QCOMPARE(m_icons->icon(u"help-browser"_s, QSize(30, 30)).size(), QSize(30, 30));
        QCOMPARE(savedFiles(m_folder).size(), 2);
    }

    // A stored picture that cannot be read is drawn again and stored anew.
    void brokenFile()
    {
        m_icons->icon(u"system-log-out"_s, QSize(40, 40));
        const QStringList files = savedFiles(m_folder);
        QCOMPARE(files.size(), 1);
        QFile file(files.first());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("no es una imagen");
        file.close();

        m_icons->useFolder(m_folder);
        const QPixmap icon = m_icons->icon(u"system-log-out"_s, QSize(40, 40));
        QCOMPARE(icon.size(), QSize(40, 40));
        QVERIFY(!QImage(files.first()).isNull());
    }

    // Another theme (or the same one updated) has another fingerprint: its
    // pictures are drawn afresh and the old ones go.
    void otherTheme()
    {
        m_icons->icon(u"help-browser"_s, QSize(45, 45));
        const QStringList before = savedFiles(m_folder);
        QCOMPARE(before.size(), 1);

        const QString theme = QIcon::themeName();
        QIcon::setThemeName(theme == u"Tango"_s ? u"Adwaita"_s : u"Tango"_s);
        m_icons->useFolder(m_folder);
        QCOMPARE(m_icons->icon(u"help-browser"_s, QSize(45, 45)).size(), QSize(45, 45));
        QIcon::setThemeName(theme);

        const QStringList after = savedFiles(m_folder);
        QCOMPARE(after.size(), 1);
        QVERIFY(after.first() != before.first());
        QVERIFY(!QFile::exists(before.first()));
    }

    // Icons drawn ahead in a thread are the very pictures Qt draws on the
    // application's thread: the menus' and the login's icons at the sizes
    // they use and at the themes' bitmap sizes, from bitmaps and from
    // scalable pictures.
    void drawnInThreadAsInTheWindow()
    {
        const QStringList names = {u"accessories-calculator"_s,
                                   u"accessories-text-editor"_s,
                                   u"applications-other"_s,
                                   u"applications-utilities"_s,
                                   u"contact-new"_s,
                                   u"document-edit"_s,
                                   u"document-properties"_s,
                                   u"emblem-default"_s,
                                   u"emblem-favorite"_s,
                                   u"emblem-important"_s,
                                   u"help-about"_s,
                                   u"help-browser"_s,
                                   u"list-add"_s,
                                   u"mail-send"_s,
                                   u"network-workgroup"_s,
                                   u"package-x-generic"_s,
                                   u"preferences-system"_s,
                                   u"starred"_s,
                                   u"system-log-out"_s,
                                   u"system-users"_s,
                                   u"video-x-generic"_s,
                                   u"web-browser"_s,
                                   u"x-office-address-book"_s,
                                   u"x-office-calendar"_s,
                                   u"x-office-document"_s};
        const IconThemes themes = currentIconThemes();
        int inThreadSvg = 0;
        int inThreadBitmap = 0;
        for (const QString& name : names) {
            for (int side : {16, 22, 32, 33, 34, 40, 48, 62}) {
                const QSize size(side, side);
                IconFile file;
                const QImage drawn = std::async(std::launch::async, [&] {
                                         file = themeIconFile(themes, name, side);
                                         return drawThemeIcon(file, size);
                                     }).get();
                if (drawn.isNull())
                    continue;
                ++(file.scalable ? inThreadSvg : inThreadBitmap);
                // The cache hands it over as a pixmap, as Qt draws it.
                QVERIFY2(argb(QPixmap::fromImage(drawn).toImage())
                             == argb(QIcon::fromTheme(name).pixmap(size).toImage()),
                         qPrintable(u"%1 a %2 px"_s.arg(name).arg(side)));
            }
        }
        QVERIFY(inThreadSvg > 50);
        QVERIFY(inThreadBitmap > 20);
        // Tango has help-browser as a 32-pixel bitmap and as a scalable picture.
        QVERIFY(!themeIconFile(themes, u"help-browser"_s, 32).scalable);
        QVERIFY(
            themeIconFile(themes, u"help-browser"_s, 32).path.endsWith(u"/32x32/apps/help-browser.png"_s));
        QVERIFY(themeIconFile(themes, u"help-browser"_s, 34).scalable);
        QVERIFY(themeIconFile(themes, u"no-existe-en-ningun-tema"_s, 34).path.isEmpty());
    }

    // An icon drawn ahead is stored by its thread and is what the cache gives.
    void preloadedIsSavedAndUsed()
    {
        m_icons->preload(u"help-browser"_s, QSize(45, 45));
        // The thread stores the picture without the application's thread drawing anything.
        QTRY_COMPARE_WITH_TIMEOUT(savedFiles(m_folder).size(), 1, 10000);
        const QImage saved(savedFiles(m_folder).first());
        const QPixmap icon = m_icons->icon(u"help-browser"_s, QSize(45, 45), u"Ayuda"_s);
        const QImage expected = QIcon::fromTheme(u"help-browser"_s).pixmap(QSize(45, 45)).toImage();
        QCOMPARE(argb(icon.toImage()), argb(expected));
        QCOMPARE(argb(saved), argb(expected));
        // Already drawn: nothing more is drawn ahead.
        m_icons->preload(u"help-browser"_s, QSize(45, 45));
        QCOMPARE(savedFiles(m_folder).size(), 1);
    }

    // A name no theme has gives the drawn letter and stores nothing; a cache
    // folder that cannot be made costs only the drawing.
    void withoutThemeOrFolder()
    {
        const QPixmap letter = m_icons->icon(u"no-existe-en-ningun-tema"_s, QSize(32, 32), u"Zeta"_s);
        QCOMPARE(letter.size(), QSize(32, 32));
        QVERIFY(savedFiles(m_folder).isEmpty());

        QFile lock(m_dir.path() + u"/archivo"_s);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();
        m_icons->useFolder(lock.fileName() + u"/iconos"_s);
        QCOMPARE(m_icons->icon(u"help-browser"_s, QSize(45, 45)).size(), QSize(45, 45));
        QCOMPARE(m_icons->icon(u"help-browser"_s, QSize(45, 45)).size(), QSize(45, 45));
    }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    std::optional<IconCache> m_icons;
};

QTEST_MAIN(TestThemeIcons)
#include "tst_themeicons.moc"
