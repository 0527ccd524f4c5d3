#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>

// The icon themes in use, read on the application's thread (QIcon is not to be
// used elsewhere) and handed to the functions below, which any thread may call.
struct IconThemes
{
    QString theme;
    QString alternative;
    QStringList paths;
};

IconThemes currentIconThemes();

// The picture file that Qt's theme look-up draws the icon `name` from at
// `side` pixels (scale 1): the same themes in the same order, the same
// shortening of the name at its dashes, bitmaps of a matching size before
// scalable pictures (SVG). Empty when no picture matches the size exactly
// (Qt then takes the nearest, by rules not followed here) or when two
// different ones do (the choice then depends on the order of the folders):
// the icon is then left to Qt.
struct IconFile
{
    QString path;
    bool scalable = false;
};
IconFile themeIconFile(const IconThemes& themes, const QString& name, int side);

// Reads the themes that look-ups go through and lists their folders, so that
// later look-ups cost almost nothing; stops early once `stop` is set.
void prepareIconThemes(const IconThemes& themes, const std::atomic_bool& stop);

// The picture drawn at `tamaño` as Qt's icon engines draw it: a bitmap at its
// own size or scaled down to fit, an SVG keeping its proportions. Null when
// the file cannot be read.
QImage drawThemeIcon(const IconFile& file, const QSize& size);
