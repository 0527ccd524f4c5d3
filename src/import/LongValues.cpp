#include "import/LongValues.h"

#include "common/Windows1252.h"

#include <QSet>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// The first four bytes of a long value's field: its length, and in the two
// top bits where the value lies.
constexpr quint32 kInRow = 0x80000000; // right after the field, in the row itself
constexpr quint32 kOnePiece = 0x40000000; // one row of a page of long values
constexpr quint32 kLengthMask = 0x3fffffff; // neither bit: a chain of rows
constexpr quint16 kRowOffsetMask = 0x1fff;
constexpr quint16 kRowDeleted = 0x8000;
constexpr char kDataPage = 0x01;

quint32 int32At(const unsigned char* p)
{
    return qFromLittleEndian<quint32>(p);
}

} // namespace

LongValues::LongValues(const QString& path, int pageSize, int rowCountOffset)
    : m_file(path)
    , m_pageSize(pageSize)
    , m_rowCountOffset(rowCountOffset)
{
    if (m_file.open(QIODevice::ReadOnly) && m_pageSize > 0)
        m_pages = m_file.size() / m_pageSize;
}

std::optional<QByteArray> LongValues::rowAt(quint32 page, int row, QString& fault)
{
    // Page 0 is the file's header, never a data page.
    if (page == 0 || page >= m_pages) {
        fault = u"un texto largo u objeto apunta a la página "_s + QString::number(page)
            + u", fuera del archivo"_s;
        return std::nullopt;
    }
    if (m_page.isEmpty() || m_cachedPage != page) {
        if (!m_file.seek(qint64(page) * m_pageSize)
            || (m_page = m_file.read(m_pageSize)).size() != m_pageSize) {
            m_page.clear();
            fault = u"no se puede leer la página "_s + QString::number(page);
            return std::nullopt;
        }
        m_cachedPage = page;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(m_page.constData());
    if (m_page.at(0) != kDataPage) {
        fault = u"un texto largo u objeto apunta a la página "_s + QString::number(page)
            + u", que no es de datos"_s;
        return std::nullopt;
    }
    const int rows = qFromLittleEndian<quint16>(p + m_rowCountOffset);
    const int table = m_rowCountOffset + 2;
    if (row >= rows || table + 2 * rows > m_pageSize) {
        fault = u"un texto largo u objeto apunta a una fila que no existe en la página "_s
            + QString::number(page);
        return std::nullopt;
    }
    const quint16 entry = qFromLittleEndian<quint16>(p + table + qsizetype {2} * row);
    const int start = entry & kRowOffsetMask;
    // Rows fill a page from its end: a row ends where the one before it starts.
    const int end = row == 0
        ? m_pageSize
        : qFromLittleEndian<quint16>(p + table + qsizetype {2} * (row - 1)) & kRowOffsetMask;
    if ((entry & kRowDeleted) || start < table + 2 * rows || start > end || end > m_pageSize) {
        fault = u"un texto largo u objeto apunta a una fila dañada o borrada de la página "_s
            + QString::number(page);
        return std::nullopt;
    }
    return m_page.mid(start, end - start);
}

std::optional<QByteArray> LongValues::read(const unsigned char* field, int fieldLength, qint64 limit,
                                           QString& fault)
{
    if (fieldLength < 12) {
        fault = u"el campo de un texto largo u objeto es más corto de lo que debe ser"_s;
        return std::nullopt;
    }
    const quint32 head = int32At(field);
    const qint64 length = head & kLengthMask;
    if (length == 0)
        return QByteArray();
    // No value can be longer than the file that holds it.
    if (length > limit || length > m_pages * m_pageSize) {
        fault = u"un texto largo u objeto dice medir "_s + QString::number(length)
            + u" bytes, más de lo que puede ser"_s;
        return std::nullopt;
    }
    if (head & kInRow) {
        if (12 + length > fieldLength) {
            fault = u"un texto largo u objeto dice medir más que la fila que lo contiene"_s;
            return std::nullopt;
        }
        return QByteArray(reinterpret_cast<const char*>(field) + 12, length);
    }
    quint32 pointer = int32At(field + 4);
    if (head & kOnePiece) {
        std::optional<QByteArray> piece = rowAt(pointer >> 8, int(pointer & 0xff), fault);
        if (piece && piece->size() < length) {
            fault = u"un texto largo u objeto mide menos de lo que dice"_s;
            return std::nullopt;
        }
        if (piece)
            piece->truncate(length);
        return piece;
    }
    QByteArray value;
    QSet<quint32> visited;
    while (value.size() < length) {
        if (pointer == 0) {
            fault = u"un texto largo u objeto termina antes de su longitud ("_s
                + QString::number(value.size()) + u" de "_s + QString::number(length) + u" bytes)"_s;
            return std::nullopt;
        }
        if (visited.contains(pointer)) {
            fault = u"la cadena de páginas de un texto largo u objeto vuelve sobre sí misma"_s;
            return std::nullopt;
        }
        visited.insert(pointer);
        const std::optional<QByteArray> piece = rowAt(pointer >> 8, int(pointer & 0xff), fault);
        if (!piece)
            return std::nullopt;
        if (piece->size() < 4 || value.size() + piece->size() - 4 > length) {
            fault = u"un trozo de un texto largo u objeto no cabe en su longitud"_s;
            return std::nullopt;
        }
        pointer = int32At(reinterpret_cast<const unsigned char*>(piece->constData()));
        value.append(piece->constData() + 4, piece->size() - 4);
    }
    return value;
}

QString memoText(const QByteArray& bytes, bool jet3)
{
    if (jet3)
        return decodeWindows1252(bytes);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 2 || p[0] != 0xff || p[1] != 0xfe)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(p), n / 2);
    QString text;
    text.reserve(n);
    bool compressed = true;
    for (qsizetype i = 2; i < n;) {
        if (p[i] == 0) {
            compressed = !compressed;
            ++i;
        } else if (compressed) {
            text.append(QChar(char16_t(p[i])));
            ++i;
        } else if (i + 1 < n) {
            text.append(QChar(char16_t(p[i] | (p[i + 1] << 8))));
            i += 2;
        } else {
            break;
        }
    }
    return text;
}
