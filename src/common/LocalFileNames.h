#pragma once

#include <QByteArray>
#include <QString>

// File names as the system stores them: bytes. Most are UTF-8, but a name
// written by an older tool may hold bytes that are not (a "í" of Latin-1);
// Qt's own conversion turns those into U+FFFD and the file can no longer be
// named. These two functions keep every byte: a byte that is not part of a
// valid UTF-8 sequence becomes the character U+DC80 + (byte - 0x80), and
// encode() turns it back into that byte. For valid UTF-8 they give the same
// as QFile::decodeName / QFile::encodeName.
namespace LocalFileNames {

QString decode(const QByteArray& bytes);
QByteArray encode(const QString& name);

} // namespace LocalFileNames
