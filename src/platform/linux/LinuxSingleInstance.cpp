#include "platform/linux/LinuxSingleInstance.h"

#include "platform/linux/LinuxWorkstation.h"
#include "platform/PlatformError.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The lock folder must be a real folder of this user, so that nobody else can
// plant or remove our lock files.
void ensurePrivateFolder(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct stat status
    {
    };
    const QByteArray nativePath = QFile::encodeName(path);
    if (::lstat(nativePath.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::getuid())
        throw PlatformError(u"No se puede usar la carpeta de bloqueo "_s + path + u"."_s);
}

QString safeFileName(const QString& programType)
{
    QString name = programType;
    for (QChar& c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-'))
            c = u'_';
    }
    return name.isEmpty() ? u"_"_s : name;
}

} // namespace

LinuxSingleInstance::LinuxSingleInstance(QString lockFolder)
    : m_folder(lockFolder.isEmpty() ? defaultLockFolder() : std::move(lockFolder))
{ }

// The user's session runtime folder when the session has one (it belongs to
// the user and is cleared at log-out), else a folder in the user's cache. Never
// a name in the shared /tmp: another local user could make it first and keep
// the shop's user from starting. /tmp only when the user has no home at all.
QString LinuxSingleInstance::defaultLockFolder()
{
    if (const QString runtime = LinuxWorkstation::environmentFolder("XDG_RUNTIME_DIR"); !runtime.isEmpty())
        return QDir(runtime).filePath(u"portalyx"_s);
    if (const QString cache = LinuxWorkstation::userCacheFolder(); !cache.isEmpty())
        return QDir(cache).filePath(u"bloqueo"_s);
    return u"/tmp/portalyx-"_s + QString::number(::getuid());
}

QString LinuxSingleInstance::lockFilePath(const QString& programType) const
{
    return QDir(m_folder).filePath(safeFileName(programType) + u".lock"_s);
}

bool LinuxSingleInstance::acquire(const QString& programType)
{
    const QString path = lockFilePath(programType);
    if (m_locks.count(path))
        return true;
    ensurePrivateFolder(m_folder);

    auto lock = std::make_unique<QLockFile>(path);
    // Never stale by age: the program runs all day. A dead holder is still detected.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_locks.emplace(path, std::move(lock));
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError)
        return false;
    throw PlatformError(u"No se ha podido crear el archivo de bloqueo "_s + path + u"."_s);
}
