#include "startup/CopyPlaces.h"

#include "common/Error.h"
#include "common/IgnoreFailure.h"
#include "common/LogCategories.h"
#include "common/ProductInfo.h"
#include "common/ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QString photosCopyFolder(const ProductInfo& product, ProgramType type)
{
    return QFileInfo(ProgramPaths::dailyCopy(product, type, 1)).absolutePath();
}

bool isUnder(const QString& path, const QString& root)
{
    return path == root || path.startsWith(root + u'/');
}

} // namespace

namespace CopyPlaces {

QList<CopyList::Place> places(const ConnectionParams& shop, const ProductInfo& product, ProgramType type,
                              const QString& outsideFolder)
{
    QList<CopyList::Place> result;
    if (shop.backend == Backend::SQLite && !shop.file.isEmpty()) {
        const QFileInfo file(shop.file);
        result.append(CopyList::Place {QString::fromUtf16(kBesideDatabase),
                                       file.absolutePath(),
                                       {file.completeBaseName(), type.code()}});
    }
    // A data folder that cannot be resolved holds no copies.
    ignoreFailure<Error>(lcCopies(), "La carpeta de datos no se resuelve: no se buscan copias en ella", [&] {
        result.append(CopyList::Place {
            QString::fromUtf16(kDataFolder), photosCopyFolder(product, type), {type.code()}});
    });
    if (!outsideFolder.isEmpty())
        result.append(CopyList::Place {QString::fromUtf16(kOutsideFolder), outsideFolder, {type.code()}});
    return result;
}

std::optional<QString> outsideFolderProblem(const QString& folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    struct stat own
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &own) != 0)
        return u"la carpeta externa "_s + path + u" no existe (¿disco desconectado o recurso sin montar?)"_s;
    if (!S_ISDIR(own.st_mode))
        return u"la carpeta externa "_s + path + u" no es una carpeta"_s;
    for (const QString& root : {u"/media"_s, u"/mnt"_s}) {
        if (!isUnder(path, root))
            continue;
        // The folder, or a folder between it and /media or /mnt, must be a
        // mount point: one that lies on another device than its parent.
        bool mounted = false;
        for (QString piece = path; piece != root && !mounted; piece = QFileInfo(piece).absolutePath()) {
            struct stat inner
            {
            };
            struct stat parent
            {
            };
            const QString above = QFileInfo(piece).absolutePath();
            mounted = ::stat(QFile::encodeName(piece).constData(), &inner) == 0
                && ::stat(QFile::encodeName(above).constData(), &parent) == 0
                && parent.st_dev != inner.st_dev;
        }
        if (!mounted)
            return u"la carpeta externa "_s + path + u" no está montada"_s;
    }
    if (!QFileInfo(path).isWritable())
        return u"no se puede escribir en la carpeta externa "_s + path;
    return std::nullopt;
}

QString outsideCopy(const QString& folder, ProgramType type, int day)
{
    return QDir(folder).filePath(type.code() + QString::number(day) + u".db"_s);
}

QString safetyCopy(const ProductInfo& product, ProgramType type, const QDateTime& when)
{
    // Never the name of an earlier safety copy (two restores in one second).
    const QDir folder(photosCopyFolder(product, type));
    QDateTime name = when;
    while (QFileInfo::exists(folder.filePath(CopyList::safetyCopyName(type.code(), name))))
        name = name.addSecs(1);
    return folder.filePath(CopyList::safetyCopyName(type.code(), name));
}

bool reportOutsideSkipOnce(const ProductInfo& product, const QDate& today)
{
    // One folder holds the copies of every type.
    const QString mark = QDir(photosCopyFolder(product, ProgramType())).filePath(u".aviso-carpeta-externa"_s);
    const QByteArray day = today.toString(Qt::ISODate).toLatin1();
    QFile previous(mark);
    if (previous.open(QIODevice::ReadOnly) && previous.readAll().trimmed() == day)
        return false;
    QSaveFile next(mark);
    if (next.open(QIODevice::WriteOnly)) {
        next.write(day + '\n');
        next.commit();
    }
    return true;
}

} // namespace CopyPlaces
