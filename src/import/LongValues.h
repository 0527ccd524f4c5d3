#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// Reads the long values of an Access file (memo texts and OLE objects) from
// the file's pages, following their chain of pages with a bound: every piece
// is visited once, the whole is never longer than its declared length, and
// every pointer must land on a row of a data page inside the file. mdbtools
// follows such chains without a bound (a piece that points to itself grows
// memory for ever) and gives a damaged value as Null or empty.
class LongValues
{
public:
    // `pageSize` and `rowCountOffset` as the file's format gives them.
    LongValues(const QString& path, int pageSize, int rowCountOffset);

    // The value whose 12-byte field is `field` (as it stands in its row, with
    // `fieldLength` bytes there). Null when the value is empty; nullopt, with
    // `fault` saying in Spanish what is wrong, when the file is damaged there.
    // A value longer than `limit` bytes is a fault too.
    std::optional<QByteArray> read(const unsigned char* field, int fieldLength, qint64 limit, QString& fault);

private:
    // The bytes of row `row` of page `page`; nullopt with `fault` when there is none.
    std::optional<QByteArray> rowAt(quint32 page, int row, QString& fault);

    QFile m_file;
    int m_pageSize;
    int m_rowCountOffset;
    qint64 m_pages = 0;
    quint32 m_cachedPage = 0;
    QByteArray m_page;
};

// A memo's bytes as text: Jet 3 writes the code page, later versions UTF-16,
// often "compressed" (one byte per character in runs that a 0 byte switches).
QString memoText(const QByteArray& bytes, bool jet3);
