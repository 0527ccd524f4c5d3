#include "common/FileHelpers.h"

#include "common/DirectoryListing.h"
#include "common/Error.h"
#include "common/ProgramPaths.h"
#include "common/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// Matches a directory-search pattern: "*" any run, "?" one character, every
// other character itself (regardless of case). Greedy with one back-track
// point, which is enough for "*" patterns.
bool matchesPattern(QStringView name, QStringView pattern)
{
    qsizetype n = 0, p = 0;
    qsizetype starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// Splits a path into its folder (resolved) and its last piece.
std::pair<QString, QString> splitFolderAndName(const QString& path)
{
    QString unified = path;
    unified.replace(u'\\', u'/');
    const qsizetype slash = unified.lastIndexOf(u'/');
    if (slash < 0)
        return {u"."_s, unified};
    const QString folder = slash == 0 ? u"/"_s : unified.left(slash);
    return {ProgramPaths::resolveExisting(folder), unified.mid(slash + 1)};
}

QString decodeLine(QByteArray bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

} // namespace

const QString& FileList::at(int number) const
{
    if (number < 1 || number > count())
        throw Error(u"No existe el archivo número "_s + QString::number(number) + u" de la lista."_s);
    return m_paths.at(number - 1);
}

int ExisteArchivo(const QString& path)
{
    const auto [folder, pattern] = splitFolderAndName(path);
    if (pattern.isEmpty())
        return 0;
    const QStringList names = DirectoryListing::normalFileNames(folder);
    for (const QString& name : names) {
        if (matchesPattern(name, pattern))
            return int(name.size());
    }
    return 0;
}

FileList ListarArchivos(const QString& folder)
{
    const QString resolved = ProgramPaths::resolveExisting(folder);
    const QString prefix = resolved.endsWith(u'/') ? resolved : resolved + u'/';
    QStringList paths;
    const QStringList names = DirectoryListing::normalFileNames(resolved);
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(prefix + name);
    return FileList(paths);
}

bool LeerPrimeraLinea(const QString& path, QString& out)
{
    // A path that names a file as it stands (one from ListarArchivos) is read
    // as it stands: a "\" or ".." inside a file's name is part of that name
    // and never leads to another file.
    const QFileInfo exact(path);
    QFile file(exact.isFile() ? path : ProgramPaths::resolveExisting(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray line;
    bool atEnd = false;
    while (!atEnd) {
        const QByteArray chunk = file.read(4096);
        if (chunk.isEmpty())
            break;
        const qsizetype cr = chunk.indexOf('\r');
        const qsizetype lf = chunk.indexOf('\n');
        qsizetype stop = -1;
        if (cr >= 0 && lf >= 0)
            stop = std::min(cr, lf);
        else
            stop = cr >= 0 ? cr : lf;
        if (stop >= 0) {
            line += chunk.left(stop);
            atEnd = true;
        } else {
            line += chunk;
        }
    }
    if (!atEnd && line.isEmpty())
        return false; // empty file (or a read error): there is no first line
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    out = decodeLine(line);
    return true;
}

void EscribirLinea(const QString& path, const QString& text)
{
    QFile file(ProgramPaths::resolveExisting(path));
    const QByteArray bytes = text.toUtf8() + "\r\n";
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size()
        || !file.flush())
        throw Error(u"No se ha podido escribir en el archivo «"_s + file.fileName() + u"»: "_s
                    + file.errorString());
}
