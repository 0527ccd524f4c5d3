#include "common/ProgramPaths.h"

#include "common/DirectoryListing.h"
#include "common/Error.h"
#include "common/ProductInfo.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace ProgramPaths {

namespace {

QStringList splitPieces(const QString& text)
{
    QString unified = text;
    unified.replace(u'\\', u'/');
    return unified.split(u'/', Qt::SkipEmptyParts);
}

QString join(const QString& folder, const QString& piece)
{
    if (folder.isEmpty())
        return piece;
    if (folder.endsWith(u'/'))
        return folder + piece;
    return folder + u'/' + piece;
}

// Walks the pieces down from folder, matching each against the entries on disk.
QString walk(QString current, const QStringList& pieces)
{
    bool onDisk = true;
    for (const QString& piece : pieces) {
        if (piece == u"."_s)
            continue;
        const QString exact = join(current, piece);
        if (onDisk && !QFileInfo::exists(exact)) {
            onDisk = false;
            // An empty current folder means the current working folder.
            const QString folder = current.isEmpty() ? u"."_s : current;
            const QStringList entries = DirectoryListing::entryNames(folder);
            for (const QString& entry : entries) { // first in listing order
                if (entry.compare(piece, Qt::CaseInsensitive) == 0) {
                    current = join(current, entry);
                    onDisk = true;
                    break;
                }
            }
            if (onDisk)
                continue;
        }
        current = exact;
    }
    return current;
}

} // namespace

QString resolve(const QString& base, const QString& suffix)
{
    const QStringList pieces = splitPieces(suffix);
    for (const QString& piece : pieces) {
        if (piece == u".."_s || piece.contains(QChar(u'\0')))
            throw Error(u"La ruta «"_s + suffix + u"» no es válida: sale de la carpeta «"_s + base + u"»."_s);
    }
    return walk(base, pieces);
}

QString ensureFolder(const QString& base, const QString& suffix)
{
    const QString path = resolve(base, suffix);
    if (!QDir().mkpath(path))
        throw Error(u"No se ha podido crear la carpeta «"_s + path + u"»."_s);
    return path;
}

QString resolveExisting(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString unified = path;
    unified.replace(u'\\', u'/');
    unified = QDir::cleanPath(unified);
    const bool absolute = unified.startsWith(u'/');
    QStringList pieces = unified.split(u'/', Qt::SkipEmptyParts);
    // A relative path may still begin with ".." after cleaning: keep those pieces as they are.
    QString start = absolute ? u"/"_s : QString();
    while (!pieces.isEmpty() && pieces.first() == u".."_s)
        start = join(start, pieces.takeFirst());
    return walk(start, pieces);
}

QStringList installationSettingsFiles(const QString& programFolder)
{
    QStringList files;
    const QString relocated = qEnvironmentVariable("PORTALYX_INSTALACION");
    if (!relocated.isEmpty())
        files.append(relocated);
    else if (QDir::cleanPath(programFolder) == QString::fromUtf16(packageProgramFolder))
        files.append(QString::fromUtf16(packageSettingsFile));
    files.append(resolve(programFolder, u"quorvex.ini"_s));
    return files;
}

QString dataFolder(const QString& programFolder, const QString& configured)
{
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    if (QDir::cleanPath(programFolder) == QString::fromUtf16(packageProgramFolder))
        return QString::fromUtf16(packageDataFolder);
    return programFolder;
}

QString typeExecutable(const QString& programFolder, ProgramType type)
{
    return resolve(programFolder, u"portalyx-"_s + type.code());
}

QString shopDatabase(const ProductInfo& product, ProgramType type)
{
    return resolve(product.dataFolder(), type.code() + u".db"_s);
}

QString reportsDatabase(const ProductInfo& product)
{
    return resolve(product.dataFolder(), u"listados.db"_s);
}

QString photosFolder(const ProductInfo& product)
{
    return resolve(product.dataFolder(), u"Fotos"_s);
}

QString photoStripFolder(const ProductInfo& product)
{
    return resolve(product.dataFolder(), u"\\fotos\\fotos1"_s);
}

QString dailyCopy(const ProductInfo& product, ProgramType type, int day)
{
    return resolve(product.dataFolder(), u"\\fotos\\"_s + type.code() + QString::number(day) + u".db"_s);
}

QString cashMessagesFolder(const QString& dataFolder)
{
    return dataFolder + u"\\fotos\\Mensajes"_s;
}

QString exchangeRequestFolder(const ProductInfo& product)
{
    return product.dataFolder();
}

QString handOffFile(const ProductInfo& product)
{
    return resolve(product.dataFolder(), u"PathProgram.txt"_s);
}

QString rescueBatch(const ProductInfo& product)
{
    return resolve(rescueFolder(product), u"rescate.bat"_s);
}

QString rescueFolder(const ProductInfo& product)
{
    return product.dataFolder();
}

QString helpPage(const ProductInfo& product, const QString& page)
{
    return resolve(product.programFolder(), page);
}

QString modulesFolder(const ProductInfo& product)
{
    return product.programFolder();
}

} // namespace ProgramPaths
