#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// A file named `name` in `folder`: the exact spelling if it exists, otherwise the
// only or first (by name) entry that differs from it only by case.
QString findInFolder(const QDir& folder, const QString& name)
{
    if (name.isEmpty())
        return {};
    const QFileInfo exact(folder.filePath(name));
    if (exact.isFile())
        return exact.absoluteFilePath();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.absoluteFilePath(entry);
    }
    return {};
}

} // namespace

QString ProcessLauncher::resolveProgram(const QString& program, const QString& workingFolder)
{
    // The folder part of the name is taken as written; the file name is matched
    // against what exists.
    const QFileInfo written(program);
    const QDir base(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder);
    const QDir folder(written.isAbsolute() ? written.absolutePath() : base.filePath(written.path()));
    const QString fileName = written.fileName();

    QStringList candidates {fileName};
    if (fileName.endsWith(u".exe"_s, Qt::CaseInsensitive))
        candidates.append(fileName.chopped(4));
    for (const QString& candidate : std::as_const(candidates)) {
        const QString found = findInFolder(folder, candidate);
        if (!found.isEmpty())
            return found;
    }
    return {};
}
