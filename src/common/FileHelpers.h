#pragma once

#include <QString>
#include <QStringList>

// The file helpers the program's procedures share. Paths may be written with
// "\" or "/" (program folder + "\fotos\Mensajes"); every existing piece is
// matched regardless of case, as on the suite's original file system
// (ProgramPaths::resolveExisting). "Normal files" are regular files, not
// folders and not hidden ".name" files, as the original's directory search
// leaves out folders and hidden files. Listings are in name order, compared
// in upper case (DirectoryListing).

// The files of a folder, numbered from 1 as the program numbers them.
class FileList
{
public:
    FileList() = default;
    explicit FileList(QStringList paths)
        : m_paths(std::move(paths))
    { }

    int count() const { return int(m_paths.size()); }
    // The full path of file number `number`, from 1 to count(); any other
    // number throws Error.
    const QString& at(int number) const;
    // The same paths as a plain list (indexed from 0).
    const QStringList& paths() const { return m_paths; }

    QStringList::const_iterator begin() const { return m_paths.cbegin(); }
    QStringList::const_iterator end() const { return m_paths.cend(); }

private:
    QStringList m_paths;
};

// The length of the name of the first normal file that a directory search
// for `path` finds, 0 when none matches: above 0 means the file exists. The
// last piece of the path may hold the wildcards "*" (any run of characters)
// and "?" (one character); every other character matches itself, regardless
// of case.
int ExisteArchivo(const QString& path);

// Full paths of the folder's normal files, in listing order. A missing
// folder gives an empty list.
FileList ListarArchivos(const QString& folder);

// The file's first line, without its line break (CR LF, LF or CR). A path
// that names an existing file exactly as written (as ListarArchivos gives
// them) is read as it is, so a file whose name holds "\" or ".." is read
// itself and never another file. A line
// that is valid UTF-8 is read as UTF-8 (a leading byte-order mark is
// dropped), any other as the suite's ANSI code page, Windows-1252. Returns
// false and leaves `out` unchanged when the file cannot be read or is empty.
bool LeerPrimeraLinea(const QString& path, QString& out);

// Appends `text` and a line break to the file, creating the file when it is
// missing (its folder must exist). The suite's files are Windows text files:
// the line ends with CR LF; the text is written as UTF-8, which
// LeerPrimeraLinea reads back unchanged. Throws Error when it cannot write.
void EscribirLinea(const QString& path, const QString& text);
