#include "db/SqliteText.h"

#include "db/DbError.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <sqlite3.h>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

template<typename Unit> Unit asciiFolded(Unit c)
{
    return c >= 'A' && c <= 'Z' ? Unit(c + ('a' - 'A')) : c;
}

QString asText(const char* text, int size)
{
    return QString::fromUtf8(text, size);
}

QString asText(const char16_t* text, int size)
{
    return QString(reinterpret_cast<const QChar*>(text), size);
}

// The order of two texts case-folded. SQLite calls this for every row a
// probe looks at, so the common case, texts that differ within their plain
// ASCII start, is settled in place; from the first other character on, the
// rest of both is folded as a whole (folding works character by character,
// so the equal start cannot change the outcome). One form for each of
// SQLite's encodings, so that it never converts a text to compare it.
template<typename Unit> int compareFolded(int bytesA, const void* a, int bytesB, const void* b)
{
    const auto* x = static_cast<const Unit*>(a);
    const auto* y = static_cast<const Unit*>(b);
    const int sizeX = bytesA / int(sizeof(Unit));
    const int sizeY = bytesB / int(sizeof(Unit));
    const int common = std::min(sizeX, sizeY);
    const auto ascii = [](Unit c) { return std::make_unsigned_t<Unit>(c) < 0x80; };
    int i = 0;
    for (; i < common && ascii(x[i]) && ascii(y[i]); ++i) {
        const Unit cx = asciiFolded(x[i]);
        const Unit cy = asciiFolded(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    if (i == common)
        return sizeX < sizeY ? -1 : (sizeX > sizeY ? 1 : 0);
    const int order
        = asText(x + i, sizeX - i).toCaseFolded().compare(asText(y + i, sizeY - i).toCaseFolded());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int compareUtf8(void*, int bytesA, const void* a, int bytesB, const void* b)
{
    return compareFolded<char>(bytesA, a, bytesB, b);
}

int compareUtf16(void*, int bytesA, const void* a, int bytesB, const void* b)
{
    return compareFolded<char16_t>(bytesA, a, bytesB, b);
}

// One piece of a like pattern: a literal character, "_" (any one) or "%" (any run).
struct PatternPiece
{
    enum class Kind
    {
        Literal,
        One,
        Run
    } kind;
    char32_t c = 0;
};

QList<PatternPiece> parsePattern(const QList<uint>& pattern, std::optional<char32_t> escape)
{
    QList<PatternPiece> pieces;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (escape && c == *escape && i + 1 < pattern.size())
            pieces.append({PatternPiece::Kind::Literal, pattern[++i]});
        else if (c == U'%')
            pieces.append({PatternPiece::Kind::Run});
        else if (c == U'_')
            pieces.append({PatternPiece::Kind::One});
        else
            pieces.append({PatternPiece::Kind::Literal, c});
    }
    return pieces;
}

// Wildcard matching with back-tracking to the last "%" only: linear in
// practice, never exponential.
bool matches(const QList<PatternPiece>& p, const QList<uint>& s)
{
    qsizetype patternAt = 0, textAt = 0, runAt = -1, runFrom = 0;
    while (textAt < s.size()) {
        if (patternAt < p.size() && p[patternAt].kind == PatternPiece::Kind::Run) {
            runAt = patternAt++;
            runFrom = textAt;
        } else if (patternAt < p.size()
                   && (p[patternAt].kind == PatternPiece::Kind::One || p[patternAt].c == s[textAt])) {
            ++patternAt;
            ++textAt;
        } else if (runAt >= 0) {
            patternAt = runAt + 1;
            textAt = ++runFrom;
        } else {
            return false;
        }
    }
    while (patternAt < p.size() && p[patternAt].kind == PatternPiece::Kind::Run)
        ++patternAt;
    return patternAt == p.size();
}

QString valueText(sqlite3_value* value)
{
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(value));
    return asText(text, sqlite3_value_bytes16(value) / int(sizeof(char16_t))).toCaseFolded();
}

// like(pattern, text [, escape]), as SQLite calls it for "text like pattern".
void like(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return; // the result stays NULL
    }
    std::optional<char32_t> escape;
    if (argc == 3) {
        const QList<uint> e = valueText(argv[2]).toUcs4();
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.first();
    }
    const QList<PatternPiece> pattern = parsePattern(valueText(argv[0]).toUcs4(), escape);
    sqlite3_result_int(context, matches(pattern, valueText(argv[1]).toUcs4()) ? 1 : 0);
}

} // namespace

namespace SqliteText {

void install(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    sqlite3* h = nullptr;
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        h = *static_cast<sqlite3* const*>(handle.constData());
    if (!h)
        throw DbError(u"No se puede preparar la comparación de textos de la base de datos."_s);
    constexpr int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_collation_v2(h, kCollation, SQLITE_UTF8, nullptr, compareUtf8, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(h, kCollation, SQLITE_UTF16, nullptr, compareUtf16, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(h, "like", 2, flags, nullptr, like, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(h, "like", 3, flags, nullptr, like, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(u"No se puede preparar la comparación de textos de la base de datos: "_s
                      + QString::fromUtf8(sqlite3_errstr(rc)));
}

} // namespace SqliteText
