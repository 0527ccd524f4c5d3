#pragma once

#include <QString>

// The program writes its paths the suite's way, as texts appended to the
// program folder with "\" between the pieces ("\fotos\fotos1"). These
// functions turn such a text into a path of this system. The original file
// system ignores case, so each piece is matched against what exists on disk
// regardless of case ("Fotos" finds the folder "fotos"); from the first piece
// that does not exist on, the pieces keep the spelling given.
namespace ProgramPaths {

// base + suffix. The suffix is split at "\" and "/"; empty and "." pieces are
// skipped. A ".." piece or a NUL character throws Error, so that a value read
// from the database cannot lead outside the base folder. The base is used as
// given.
QString resolve(const QString& base, const QString& suffix);

// resolve(), then creates the folders of the result that are missing, with
// the spelling given. Throws Error when a folder cannot be created.
QString ensureFolder(const QString& base, const QString& suffix);

// A whole path (absolute, or relative to the current folder) written with "\"
// or "/": the separators become "/", "." and ".." are folded away as text,
// and each existing piece is matched regardless of case. For paths the
// program has built itself; use resolve() for pieces that come from data.
QString resolveExisting(const QString& path);

} // namespace ProgramPaths
