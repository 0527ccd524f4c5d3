#include "db/JetTokenizer.h"

using namespace Qt::StringLiterals;

bool JetToken::isWord(QStringView word) const
{
    return kind == Kind::Word && text.compare(word, Qt::CaseInsensitive) == 0;
}

QString JetToken::name() const
{
    if (kind != Kind::QuotedName)
        return text;
    QString inner = text.mid(1, text.size() - (open ? 1 : 2));
    if (text.startsWith(u'"'))
        inner.replace(u"\"\""_s, u"\""_s);
    else
        inner.replace(u"]]"_s, u"]"_s);
    return inner;
}

namespace JetTokenizer {

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Index just past a quoted run starting at `start` whose closing delimiter is
// doubled to stand for itself ("a""b", [a]]b]); -1 when it is not closed.
qsizetype quotedEnd(const QString& sql, qsizetype start, QChar close)
{
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql.at(i) == close) {
            if (i + 1 < sql.size() && sql.at(i + 1) == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return -1;
}

} // namespace

QList<JetToken> tokenize(const QString& sql)
{
    using Kind = JetToken::Kind;
    QList<JetToken> tokens;
    const qsizetype n = sql.size();
    // About one token for every three or four characters: the list rarely grows.
    tokens.reserve(n / 3 + 2);
    qsizetype i = 0;
    auto push = [&](Kind kind, qsizetype end) {
        tokens.append({kind, sql.mid(i, end - i)});
        i = end;
    };
    // A quoted run or comment; when it is not closed it takes the rest of the text.
    auto pushClosing = [&](Kind kind, qsizetype end) {
        const bool open = end < 0;
        push(kind, open ? n : end);
        tokens.last().open = open;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        qsizetype j = i + 1;
        if (c.isSpace()) {
            while (j < n && sql.at(j).isSpace())
                ++j;
            push(Kind::Space, j);
        } else if (c == u'-' && next == u'-') {
            while (j < n && sql.at(j) != u'\n')
                ++j;
            push(Kind::Comment, j);
        } else if (c == u'/' && next == u'*') {
            const qsizetype close = sql.indexOf(u"*/"_s, i + 2);
            pushClosing(Kind::Comment, close < 0 ? -1 : close + 2);
        } else if (c == u'\'') {
            pushClosing(Kind::String, quotedEnd(sql, i, u'\''));
        } else if (c == u'"') {
            pushClosing(Kind::QuotedName, quotedEnd(sql, i, u'"'));
        } else if (c == u'[') {
            pushClosing(Kind::QuotedName, quotedEnd(sql, i, u']'));
        } else if (c == u'#') {
            // A date literal closes on the same line; a lone "#" is punctuation.
            qsizetype close = i + 1;
            while (close < n && sql.at(close) != u'#' && sql.at(close) != u'\n')
                ++close;
            if (close < n && sql.at(close) == u'#' && close > i + 1)
                push(Kind::Date, close + 1);
            else
                push(Kind::Punct, j);
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            while (j < n && (sql.at(j).isDigit() || sql.at(j) == u'.'))
                ++j;
            if (j < n && (sql.at(j) == u'e' || sql.at(j) == u'E')) {
                qsizetype k = j + 1;
                if (k < n && (sql.at(k) == u'+' || sql.at(k) == u'-'))
                    ++k;
                if (k < n && sql.at(k).isDigit()) {
                    j = k;
                    while (j < n && sql.at(j).isDigit())
                        ++j;
                }
            }
            // Digits followed by letters ("1a") make one name, as Jet reads them.
            if (j < n && isWordStart(sql.at(j))) {
                while (j < n && isWordChar(sql.at(j)))
                    ++j;
                push(Kind::Word, j);
            } else {
                push(Kind::Number, j);
            }
        } else if (isWordStart(c)) {
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            push(Kind::Word, j);
        } else {
            static const QStringList twoChar = {u"<>"_s, u"<="_s, u">="_s, u"!="_s, u"::"_s, u"||"_s};
            if (twoChar.contains(QStringView(sql).mid(i, 2)))
                j = i + 2;
            push(Kind::Punct, j);
        }
    }
    return tokens;
}

} // namespace JetTokenizer
