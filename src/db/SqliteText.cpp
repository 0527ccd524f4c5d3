#include "db/SqliteText.h"

#include "db/DbError.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <optional>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

QString folded(const void* text, int bytes)
{
    return QString(static_cast<const QChar*>(text), bytes / int(sizeof(QChar))).toCaseFolded();
}

int compareText(void*, int bytesA, const void* a, int bytesB, const void* b)
{
    const int order = folded(a, bytesA).compare(folded(b, bytesB));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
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
    qsizetype pi = 0, si = 0, runAt = -1, runFrom = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi].kind == PatternPiece::Kind::Run) {
            runAt = pi++;
            runFrom = si;
        } else if (pi < p.size() && (p[pi].kind == PatternPiece::Kind::One || p[pi].c == s[si])) {
            ++pi;
            ++si;
        } else if (runAt >= 0) {
            pi = runAt + 1;
            si = ++runFrom;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == PatternPiece::Kind::Run)
        ++pi;
    return pi == p.size();
}

QString valueText(sqlite3_value* value)
{
    const void* text = sqlite3_value_text16(value);
    return folded(text, sqlite3_value_bytes16(value));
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
    int rc = sqlite3_create_collation_v2(h, kCollation, SQLITE_UTF16, nullptr, compareText, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(h, "like", 2, flags, nullptr, like, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(h, "like", 3, flags, nullptr, like, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(u"No se puede preparar la comparación de textos de la base de datos: "_s
                      + QString::fromUtf8(sqlite3_errstr(rc)));
}

} // namespace SqliteText
