#include "db/SingleStatement.h"

#include "db/DbError.h"

using namespace Qt::StringLiterals;

namespace SingleStatement {

namespace {

// Index just past a run between `open` and `close` starting at `start`;
// a doubled `close` inside stands for itself when `doubles`, and so does any
// character after a backslash when `escapes`. The end of the text when the
// run is not closed.
qsizetype pastQuoted(QStringView sql, qsizetype start, QChar close, bool doubles, bool escapes = false)
{
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (escapes && sql[i] == u'\\') {
            i += 2;
            continue;
        }
        if (sql[i] == close) {
            if (doubles && i + 1 < sql.size() && sql[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// Whether the string opening at `i` is PostgreSQL's E'...' (an "e" that does
// not end a longer name), where a backslash escapes the next character.
bool opensEscapeString(QStringView sql, qsizetype i)
{
    if (i == 0 || (sql[i - 1] != u'e' && sql[i - 1] != u'E'))
        return false;
    return i == 1 || !(sql[i - 2].isLetterOrNumber() || sql[i - 2] == u'_' || sql[i - 2] == u'$');
}

// Index past the white space and comments at `i`.
qsizetype pastBlank(QStringView sql, qsizetype i)
{
    while (i < sql.size()) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && next == u'-') {
            // Ends at the first line break of either kind (the earlier end of the two engines).
            while (i < sql.size() && sql[i] != u'\n' && sql[i] != u'\r')
                ++i;
        } else if (c == u'/' && next == u'*') {
            // Ends at the first "*/" (PostgreSQL nests comments, which only makes them longer).
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? sql.size() : end + 2;
        } else {
            return i;
        }
    }
    return i;
}

// PostgreSQL's dollar quoting ($$...$$, $tag$...$tag$) at `i`, which SQLite
// reads otherwise. The program writes none, so the guard does not follow it.
bool opensDollarQuote(QStringView sql, qsizetype i)
{
    if (sql[i] != u'$')
        return false;
    // Inside a name ("a$b$c") a "$" is part of the name; after a number it is not.
    qsizetype k = i;
    while (k > 0 && (sql[k - 1].isLetterOrNumber() || sql[k - 1] == u'_' || sql[k - 1] == u'$'))
        --k;
    if (k < i && (sql[k].isLetter() || sql[k] == u'_'))
        return false;
    qsizetype j = i + 1;
    while (j < sql.size() && (sql[j].isLetter() || sql[j] == u'_' || (j > i + 1 && sql[j].isDigit())))
        ++j;
    return j < sql.size() && sql[j] == u'$';
}

} // namespace

bool holdsOne(QStringView sql, Backend backend)
{
    const bool postgres = backend == Backend::PostgreSQL;
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype blank = pastBlank(sql, i);
        if (blank != i) {
            i = blank;
            continue;
        }
        const QChar c = sql[i];
        if (c == u'\'')
            i = pastQuoted(sql, i, c, true, postgres && opensEscapeString(sql, i));
        else if (c == u'"' || (c == u'`' && !postgres))
            i = pastQuoted(sql, i, c, true);
        else if (c == u'[' && !postgres) // SQLite's bracketed name: no way to escape "]" inside
            i = pastQuoted(sql, i, u']', false);
        else if (c == u';')
            return pastBlank(sql, i + 1) == sql.size();
        else if (opensDollarQuote(sql, i))
            return false;
        else
            ++i;
    }
    return true;
}

void require(QStringView sql, Backend backend)
{
    if (!holdsOne(sql, backend))
        throw DbError(u"Se ha rechazado una orden que contenía más de una sentencia SQL."_s, {},
                      u"una orden contenía más de una sentencia SQL y no se ha enviado"_s);
}

} // namespace SingleStatement
