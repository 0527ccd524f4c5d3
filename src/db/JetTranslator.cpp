#include "db/JetTranslator.h"

#include "db/JetTokenizer.h"
#include "db/SqliteText.h"

#include <QDate>
#include <QHash>
#include <QTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace JetTranslator {

namespace {

using Tokens = QList<JetToken>;

// The tokens that carry meaning (no white space, no comments).
Tokens significant(const Tokens& tokens)
{
    Tokens out;
    for (const JetToken& t : tokens) {
        if (!t.isSpace())
            out.append(t);
    }
    return out;
}

bool isName(const JetToken& t)
{
    return t.kind == JetToken::Kind::Word || t.kind == JetToken::Kind::QuotedName;
}

bool isCounter(QStringView type)
{
    return type.compare(u"autoincrement", Qt::CaseInsensitive) == 0
        || type.compare(u"counter", Qt::CaseInsensitive) == 0;
}

bool isIntegerType(QStringView type)
{
    return type.compare(u"long", Qt::CaseInsensitive) == 0 || type.compare(u"int", Qt::CaseInsensitive) == 0
        || type.compare(u"integer", Qt::CaseInsensitive) == 0;
}

// A Jet date literal, written day/month/year as the suite writes dates, or
// year-month-day; an optional time follows. Empty when it cannot be read.
QString isoDate(const QString& literal)
{
    const QString body = literal.mid(1, literal.size() - 2).trimmed();
    const qsizetype blank = body.indexOf(u' ');
    const QString datePart = blank < 0 ? body : body.left(blank);
    const QString timePart = blank < 0 ? QString() : body.mid(blank + 1).trimmed();
    const QStringList pieces = datePart.split(datePart.contains(u'-') ? u'-' : u'/');
    if (pieces.size() != 3)
        return {};
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    for (const QString& piece : pieces) {
        if (piece.isEmpty() || !std::all_of(piece.begin(), piece.end(), isDigit))
            return {};
    }
    bool ok1 = false, ok2 = false, ok3 = false;
    int a = pieces[0].toInt(&ok1), b = pieces[1].toInt(&ok2), c = pieces[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return {};
    int day = a;
    int year = c;
    if (pieces[0].size() == 4) {
        year = a;
        day = c;
    } else if (pieces[2].size() <= 2) {
        year = c < 30 ? 2000 + c : 1900 + c; // Jet's two-digit year window
    }
    const QDate date(year, b, day);
    if (!date.isValid() || year < 100 || year > 9999) // Jet's range of years
        return {};
    QString out = date.toString(u"yyyy-MM-dd"_s);
    if (!timePart.isEmpty()) {
        QTime time = QTime::fromString(timePart, u"H:m:s"_s);
        if (!time.isValid())
            time = QTime::fromString(timePart, u"H:m"_s);
        if (!time.isValid())
            return {};
        out += u' ' + time.toString(u"HH:mm:ss"_s);
    }
    return out;
}

// A bracketed Jet name for the backend. PostgreSQL: quoted, with the ASCII
// letters folded to lower case as an unquoted name would be, so both
// spellings meet. SQLite reads [name] itself, but has no way to write a "]"
// inside brackets: such a name goes between double quotes. A name left open
// stays open between double quotes, so that both engines read the rest of the
// text as that name (and refuse it) as Jet would, instead of ending it at a
// "]" inside.
QString backendName(const JetToken& t, Backend backend)
{
    if (t.kind != JetToken::Kind::QuotedName || !t.text.startsWith(u'['))
        return t.text;
    QString name = t.name();
    if (backend == Backend::SQLite && !name.contains(u']') && !t.open)
        return t.text;
    if (backend == Backend::PostgreSQL) {
        for (QChar& c : name) {
            if (c.unicode() < 128)
                c = c.toLower();
        }
    }
    name.replace(u"\""_s, u"\"\""_s);
    return u'"' + name + (t.open ? QString() : u"\""_s);
}

// Whether a column type is only names, numbers and "(,)".
bool isPlainType(const QString& type)
{
    for (const JetToken& t : JetTokenizer::tokenize(type)) {
        const bool plain = t.kind == JetToken::Kind::Word || t.kind == JetToken::Kind::Number
            || t.kind == JetToken::Kind::Space || t.isPunct(u"(") || t.isPunct(u")") || t.isPunct(u",");
        if (!plain)
            return false;
    }
    return true;
}

// Texts of tokens written one after another, with a blank wherever the next
// would run together with those before it into another token.
class TokenJoiner
{
public:
    // Appends `piece` (one or more tokens); `check` false when it stood right
    // there in the statement as written.
    void append(const QString& piece, bool check = true)
    {
        const Tokens tokens = JetTokenizer::tokenize(piece);
        if (tokens.isEmpty())
            return;
        if (check && !m_text.isEmpty() && runTogether(tokens.first().text))
            addBlank();
        m_text += piece;
        for (const JetToken& t : tokens)
            addToTail(t.text);
    }
    // Appends the text of one token, as the tokenizer cut it.
    void appendToken(const QString& token, bool check = true)
    {
        if (check && !m_text.isEmpty() && runTogether(token))
            addBlank();
        m_text += token;
        addToTail(token);
    }
    const QString& text() const { return m_text; }

private:
    void addBlank()
    {
        m_text += u' ';
        m_tail = {u" "_s};
    }
    void addToTail(const QString& token)
    {
        m_tail.append(token);
        if (m_tail.size() > 2)
            m_tail.removeFirst();
    }
    // Whether the last two tokens written followed by `next` read as other
    // tokens. The databases also read a letter or "&" right before a quote as
    // the literal's prefix: x'..' is a blob or bit string, U&".." a name
    // with escapes.
    bool runTogether(const QString& next) const
    {
        if ((next.startsWith(u'\'') || next.startsWith(u'"')) && !m_tail.isEmpty()
            && !m_tail.last().isEmpty()) {
            const QChar before = m_tail.last().back();
            if (before.isLetterOrNumber() || before == u'_' || before == u'$' || before == u'&')
                return true;
        }
        const Tokens joined = JetTokenizer::tokenize(m_tail.join(QString()) + next);
        if (joined.size() != m_tail.size() + 1)
            return true;
        for (qsizetype k = 0; k < m_tail.size(); ++k) {
            if (joined[k].text != m_tail[k])
                return true;
        }
        return false;
    }

    QString m_text;
    QStringList m_tail; // texts of the last two tokens written
};

class Rewriter
{
public:
    Rewriter(const QString& sql, Backend backend, const QList<bool>& textParameters)
        : m_tokens(JetTokenizer::tokenize(sql))
        , m_backend(backend)
    {
        qsizetype parameter = 0;
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            m_out.append(m_tokens[i].text);
            if (!m_tokens[i].isSpace()) {
                if (m_tokens[i].isPunct(u"?"))
                    m_textAt.insert(m_sig.size(),
                                    parameter < textParameters.size() && textParameters[parameter++]);
                m_sig.append(i);
            }
        }
        m_handled.fill(false, m_tokens.size());
    }

    QString run()
    {
        rewriteStatement();
        rewriteExpressions();
        rewriteTextComparisons();
        return joinPieces();
    }

private:
    const JetToken& sig(qsizetype k) const
    {
        static const JetToken none {JetToken::Kind::Space, QString()};
        return k < m_sig.size() ? m_tokens[m_sig[k]] : none;
    }
    void blank(qsizetype k) { m_out[m_sig[k]].clear(); }
    // Blanks the significant token k and the white space that follows it.
    void removeWithSpace(qsizetype k)
    {
        blank(k);
        for (qsizetype i = m_sig[k] + 1; i < m_tokens.size() && m_tokens[i].isSpace(); ++i)
            m_out[i].clear();
    }
    qsizetype endOfStatement() const
    {
        qsizetype end = m_sig.size();
        while (end > 0 && sig(end - 1).isPunct(u";"))
            --end;
        return end;
    }

    void rewriteStatement()
    {
        if (sig(0).isWord(u"delete") && sig(1).isPunct(u"*") && sig(2).isWord(u"from")) {
            removeWithSpace(1); // Jet's "delete * from" is plain "delete from"
        } else if (sig(0).isWord(u"select")) {
            rewriteSelectInto();
        } else if (sig(0).isWord(u"create") && sig(1).isWord(u"table") && isName(sig(2))
                   && sig(3).isPunct(u"(")) {
            rewriteCreateTable();
        } else if (sig(0).isWord(u"alter") && sig(1).isWord(u"table") && isName(sig(2))) {
            qsizetype k = 4;
            if (sig(k).isWord(u"column"))
                ++k;
            if (sig(3).isWord(u"add") && !sig(k).isWord(u"constraint"))
                rewriteColumnDefinition(k, endOfStatement());
            else if (sig(3).isWord(u"alter") && m_backend == Backend::PostgreSQL)
                rewriteAlterColumnForPostgres(k);
            // On SQLite the Connection rebuilds the table for "alter column".
        }
    }

    // select <fields> into N from S ...  ->  create table N as select <fields> from S ...
    void rewriteSelectInto()
    {
        int depth = 0;
        for (qsizetype k = 1; k < m_sig.size(); ++k) {
            const JetToken& t = sig(k);
            if (t.isPunct(u"("))
                ++depth;
            else if (t.isPunct(u")"))
                --depth;
            else if (depth == 0 && t.isWord(u"from"))
                return;
            else if (depth == 0 && t.isWord(u"into") && isName(sig(k + 1)) && !sig(k + 1).open) {
                const QString target = backendName(sig(k + 1), m_backend);
                removeWithSpace(k);
                removeWithSpace(k + 1);
                m_out[m_sig[0]].prepend(u"create table "_s + target + u" as "_s);
                m_handled[m_sig[k + 1]] = true;
                return;
            }
        }
    }

    void rewriteCreateTable()
    {
        int depth = 1;
        qsizetype start = 4;
        for (qsizetype k = 4; k < m_sig.size(); ++k) {
            const JetToken& t = sig(k);
            if (t.isPunct(u"(")) {
                ++depth;
            } else if (t.isPunct(u")")) {
                if (--depth == 0) {
                    rewriteColumnDefinition(start, k);
                    return;
                }
            } else if (depth == 1 && t.isPunct(u",")) {
                rewriteColumnDefinition(start, k);
                start = k + 1;
            }
        }
    }

    // Significant tokens [begin, end): a column name, its Jet type, then
    // constraints. A literal right after the type is the column's default.
    void rewriteColumnDefinition(qsizetype begin, qsizetype end)
    {
        static const QStringList tableConstraints
            = {u"constraint"_s, u"primary"_s, u"unique"_s, u"foreign"_s, u"check"_s, u"key"_s};
        if (end - begin < 2 || !isName(sig(begin)) || sig(begin + 1).kind != JetToken::Kind::Word)
            return;
        if (sig(begin).kind == JetToken::Kind::Word && tableConstraints.contains(sig(begin).text.toLower()))
            return;
        const qsizetype typeBegin = begin + 1;
        qsizetype typeEnd = typeBegin + 1;
        if (typeEnd < end && sig(typeEnd).isPunct(u"(")) {
            while (typeEnd < end && !sig(typeEnd).isPunct(u")"))
                ++typeEnd;
            if (typeEnd == end)
                return;
            ++typeEnd;
        }
        TokenJoiner typeText;
        for (qsizetype k = typeBegin; k < typeEnd; ++k)
            typeText.appendToken(sig(k).text);
        const QString jetType = typeText.text();

        const JetToken& first = sig(typeEnd);
        const bool implicitDefault = typeEnd < end
            && (first.kind == JetToken::Kind::Number || first.kind == JetToken::Kind::String
                || first.isWord(u"true") || first.isWord(u"false")
                || ((first.isPunct(u"-") || first.isPunct(u"+"))
                    && sig(typeEnd + 1).kind == JetToken::Kind::Number));

        QString type = columnType(jetType, m_backend);
        if (m_backend == Backend::SQLite && implicitDefault && isIntegerType(sig(typeBegin).text))
            type = u"integer"_s;
        if (type != jetType) {
            m_out[m_sig[typeBegin]] = type;
            for (qsizetype i = m_sig[typeBegin] + 1; i < m_sig[typeEnd - 1] + 1; ++i)
                m_out[i].clear();
        }
        for (qsizetype k = begin; k < typeEnd; ++k)
            m_handled[m_sig[k]] = true;
        m_out[m_sig[begin]] = backendName(sig(begin), m_backend);
        if (implicitDefault)
            m_out[m_sig[typeEnd]].prepend(u"default "_s);
        // "integer primary key autoincrement" already makes the key.
        if (m_backend == Backend::SQLite && isCounter(sig(typeBegin).text)) {
            for (qsizetype k = typeEnd; k + 1 < end; ++k) {
                if (sig(k).isWord(u"primary") && sig(k + 1).isWord(u"key")) {
                    removeWithSpace(k);
                    removeWithSpace(k + 1);
                }
            }
        }
    }

    // alter table T alter column C <type> [null]
    //   ->  alter table T alter column C type <type> using C::<type>
    void rewriteAlterColumnForPostgres(qsizetype columnAt)
    {
        AlterColumn parsed;
        if (!parseAlterColumn(joinOriginal(), parsed))
            return;
        const QString type = columnType(parsed.jetType, Backend::PostgreSQL);
        // The type is written twice below; anything but names, numbers and
        // "(,)" could join the two copies into one literal, so such a
        // statement goes to the server as written and is refused there.
        if (!isPlainType(type))
            return;
        const QString column = backendName(sig(columnAt), m_backend);
        QString sql = u"alter table "_s + backendName(sig(2), m_backend) + u" alter column "_s + column
            + u" type "_s + type + u" using "_s + column + u"::"_s + type;
        for (qsizetype k = 0; k < endOfStatement(); ++k) {
            if (sig(k).isWord(u"not") && sig(k + 1).isWord(u"null"))
                sql += u", alter column "_s + column + u" set not null"_s;
        }
        for (qsizetype i = 0; i < m_out.size(); ++i) {
            m_out[i].clear();
            m_handled[i] = true;
        }
        m_out[0] = sql;
    }

    QString joinOriginal() const
    {
        QString s;
        for (const JetToken& t : m_tokens)
            s += t.text;
        return s;
    }

    // Literals and operators anywhere outside column types and names.
    void rewriteExpressions()
    {
        for (qsizetype k = 0; k < m_sig.size(); ++k) {
            const qsizetype i = m_sig[k];
            if (m_handled[i])
                continue;
            const JetToken& t = m_tokens[i];
            const bool qualified = k > 0 && sig(k - 1).isPunct(u".");
            if (!qualified && t.isWord(u"true")) {
                m_out[i].replace(t.text, u"-1"_s); // the suite stores true as -1
            } else if (!qualified && t.isWord(u"false")) {
                m_out[i].replace(t.text, u"0"_s);
            } else if (t.kind == JetToken::Kind::Date && !(i > 0 && m_tokens[i - 1].isPunct(u"#"))) {
                // After a stray "#" ("##1/1/2000#") the date stays: without its
                // own "#" that one would pair with the next "#" of the line.
                const QString iso = isoDate(t.text);
                if (!iso.isEmpty())
                    m_out[i] = u'\'' + iso + u'\'';
            } else if (t.kind == JetToken::Kind::QuotedName) {
                m_out[i] = backendName(t, m_backend);
            } else if (m_backend == Backend::PostgreSQL && !qualified && t.isWord(u"like")) {
                m_out[i]
                    = (t.text == t.text.toUpper() ? u"I"_s : u"i"_s) + t.text; // Jet compares without case
            }
        }
    }

    enum class Operand
    {
        None,
        Text, // a string literal or a "?" bound to a text
        Column, // [table.]column
        Other, // a number, a "?" bound to another value
    };
    struct Span
    {
        Operand kind = Operand::None;
        qsizetype first = 0, last = 0;
    };

    bool isColumnWord(qsizetype k) const
    {
        static const QStringList keywords = {
            u"null"_s, u"true"_s,    u"false"_s,  u"and"_s,   u"or"_s,     u"not"_s,  u"where"_s,  u"on"_s,
            u"when"_s, u"then"_s,    u"else"_s,   u"end"_s,   u"select"_s, u"from"_s, u"is"_s,     u"in"_s,
            u"like"_s, u"between"_s, u"exists"_s, u"order"_s, u"group"_s,  u"by"_s,   u"having"_s, u"limit"_s,
            u"case"_s, u"set"_s,     u"values"_s, u"asc"_s,   u"desc"_s,   u"union"_s};
        const JetToken& t = sig(k);
        if (k >= m_sig.size() || !isName(t) || t.open || m_handled[m_sig[k]])
            return false;
        return t.kind == JetToken::Kind::QuotedName || !keywords.contains(t.text.toLower());
    }
    Span single(qsizetype k) const
    {
        const JetToken& t = sig(k);
        if (k >= m_sig.size() || m_handled[m_sig[k]])
            return {};
        if (t.kind == JetToken::Kind::String && !t.open)
            return {Operand::Text, k, k};
        if (t.isPunct(u"?"))
            return {m_textAt.value(k) ? Operand::Text : Operand::Other, k, k};
        if (t.kind == JetToken::Kind::Number)
            return {Operand::Other, k, k};
        return {};
    }
    // The operand that starts at significant token k.
    Span operandFrom(qsizetype k) const
    {
        const Span s = single(k);
        if (s.kind != Operand::None || !isColumnWord(k))
            return s;
        qsizetype last = k;
        while (sig(last + 1).isPunct(u".") && isColumnWord(last + 2))
            last += 2;
        if (sig(last + 1).isPunct(u"(")) // a function call
            return {};
        return {Operand::Column, k, last};
    }
    // The operand that ends at significant token k.
    Span operandTo(qsizetype k) const
    {
        if (k < 0)
            return {};
        const Span s = single(k);
        if (s.kind != Operand::None || !isColumnWord(k))
            return s;
        qsizetype first = k;
        while (first >= 2 && sig(first - 1).isPunct(u".") && isColumnWord(first - 2))
            first -= 2;
        return {Operand::Column, first, k};
    }
    // Whether an operand that starts at k stands alone on its left ...
    bool leftBoundary(qsizetype first) const
    {
        if (first <= 0)
            return false;
        const JetToken& t = sig(first - 1);
        return t.isPunct(u"(") || t.isWord(u"where") || t.isWord(u"and") || t.isWord(u"or")
            || t.isWord(u"not") || t.isWord(u"on") || t.isWord(u"having") || t.isWord(u"when");
    }
    // ... and one that ends at k on its right.
    bool rightBoundary(qsizetype last) const
    {
        if (last + 1 >= endOfStatement())
            return true;
        const JetToken& t = sig(last + 1);
        return t.isPunct(u")") || t.isPunct(u",") || t.isPunct(u";") || t.isWord(u"and") || t.isWord(u"or")
            || t.isWord(u"order") || t.isWord(u"group") || t.isWord(u"having") || t.isWord(u"then")
            || t.isWord(u"else") || t.isWord(u"end") || t.isWord(u"union") || t.isWord(u"limit");
    }
    // A column is read as text first: a number or date column compared with a
    // text must not make the statement fail.
    void foldOperand(const Span& s)
    {
        m_out[m_sig[s.first]].prepend(u"lower("_s);
        m_out[m_sig[s.last]].append(s.kind == Operand::Column ? u"::text)"_s : u")"_s);
    }
    void collateOperand(const Span& s)
    {
        m_out[m_sig[s.last]].append(u" collate "_s + QLatin1StringView(SqliteText::kCollation));
    }

    // Text compares without regard to case (see the header).
    void rewriteTextComparisons()
    {
        // What a definition stores (a check, a view) must read the same to the
        // suite's other programs, which know nothing of SQLite's collation.
        if (sig(0).isWord(u"create") || sig(0).isWord(u"alter"))
            return;
        const bool postgres = m_backend == Backend::PostgreSQL;
        for (qsizetype k = 1; k < endOfStatement(); ++k) {
            const JetToken& t = sig(k);
            if (t.isPunct(u"=") || t.isPunct(u"<>") || t.isPunct(u"!=")) {
                const Span left = operandTo(k - 1);
                const Span right = operandFrom(k + 1);
                const bool text = (left.kind == Operand::Text
                                   && (right.kind == Operand::Text || right.kind == Operand::Column))
                    || (left.kind == Operand::Column && right.kind == Operand::Text);
                if (!text || !leftBoundary(left.first) || !rightBoundary(right.last))
                    continue;
                if (postgres) {
                    foldOperand(left);
                    foldOperand(right);
                } else {
                    collateOperand(right);
                }
                k = right.last;
            } else if (t.isWord(u"in") && sig(k + 1).isPunct(u"(")) {
                const Span left = operandTo(sig(k - 1).isWord(u"not") ? k - 2 : k - 1);
                if (left.kind != Operand::Column || !leftBoundary(left.first))
                    continue;
                QList<Span> items;
                qsizetype at = k + 2;
                for (;;) {
                    const Span item = single(at);
                    if (item.kind != Operand::Text)
                        break;
                    items.append(item);
                    if (!sig(at + 1).isPunct(u","))
                        break;
                    at += 2;
                }
                if (items.isEmpty() || !sig(items.last().last + 1).isPunct(u")"))
                    continue;
                if (postgres) {
                    foldOperand(left);
                    for (const Span& item : items)
                        foldOperand(item);
                } else {
                    collateOperand(left);
                }
                k = items.last().last + 1;
            } else if (!postgres && t.isWord(u"order") && sig(k + 1).isWord(u"by")) {
                k = collateOrderBy(k + 2);
            }
        }
    }

    // The terms of an "order by" from significant token k; returns where they end.
    qsizetype collateOrderBy(qsizetype k)
    {
        const qsizetype end = endOfStatement();
        while (k < end) {
            const Span term = operandFrom(k);
            qsizetype next = term.kind == Operand::Column ? term.last + 1 : k;
            if (term.kind == Operand::Column
                && (next >= end || sig(next).isWord(u"asc") || sig(next).isWord(u"desc")
                    || sig(next).isPunct(u",") || sig(next).isWord(u"limit") || sig(next).isPunct(u")")))
                collateOperand(term);
            int depth = 0;
            for (; next < end; ++next) {
                if (sig(next).isPunct(u"("))
                    ++depth;
                else if (sig(next).isPunct(u")") && --depth < 0)
                    return next;
                else if (depth == 0 && (sig(next).isPunct(u",") || sig(next).isWord(u"limit")))
                    break;
            }
            if (next >= end || !sig(next).isPunct(u","))
                return next;
            k = next + 1;
        }
        return k;
    }

    // The texts to send, with a blank wherever a rewritten or removed token
    // would let its neighbours run together into another token: "1-true" must
    // not become the comment "1--1", nor "delete*from" the word "deletefrom".
    QString joinPieces() const
    {
        TokenJoiner out;
        qsizetype last = -1;
        for (qsizetype i = 0; i < m_out.size(); ++i) {
            if (m_out[i].isEmpty())
                continue;
            const bool touched = last >= 0
                && (i != last + 1 || m_out[i] != m_tokens[i].text || m_out[last] != m_tokens[last].text);
            if (m_out[i] == m_tokens[i].text)
                out.appendToken(m_out[i], touched);
            else
                out.append(m_out[i], touched);
            last = i;
        }
        return out.text();
    }

    Tokens m_tokens;
    Backend m_backend;
    QStringList m_out; // text to send for each token
    QList<qsizetype> m_sig; // indexes of the significant tokens
    QList<bool> m_handled; // tokens already rewritten as names or types
    QHash<qsizetype, bool> m_textAt; // significant index of each "?": bound to a text
};

} // namespace

QString translate(const QString& jetSql, Backend backend, const QList<bool>& textParameters)
{
    return Rewriter(jetSql, backend, textParameters).run();
}

bool parseAlterColumn(const QString& jetSql, AlterColumn& out)
{
    Tokens t = significant(JetTokenizer::tokenize(jetSql));
    while (!t.isEmpty() && t.last().isPunct(u";"))
        t.removeLast();
    if (t.size() < 7 || !t[0].isWord(u"alter") || !t[1].isWord(u"table") || !isName(t[2])
        || !t[3].isWord(u"alter") || !t[4].isWord(u"column") || !isName(t[5])
        || t[6].kind != JetToken::Kind::Word)
        return false;
    qsizetype i = 6;
    TokenJoiner type;
    type.appendToken(t[i++].text);
    if (i < t.size() && t[i].isPunct(u"(")) {
        while (i < t.size() && !t[i].isPunct(u")"))
            type.appendToken(t[i++].text);
        if (i == t.size())
            return false;
        type.appendToken(t[i++].text);
    }
    // Only a nullability clause may follow the type.
    if (i < t.size() && t[i].isWord(u"not"))
        ++i;
    if (i < t.size() && t[i].isWord(u"null"))
        ++i;
    if (i != t.size())
        return false;
    out.table = t[2].name();
    out.column = t[5].name();
    out.jetType = type.text();
    return true;
}

bool parseSelectInto(const QString& jetSql, SelectInto& out)
{
    const Tokens tokens = JetTokenizer::tokenize(jetSql);
    QList<qsizetype> sig;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isSpace())
            sig.append(i);
    }
    const auto at = [&](qsizetype k) -> const JetToken& {
        static const JetToken none {JetToken::Kind::Space, QString()};
        return k < sig.size() ? tokens[sig[k]] : none;
    };
    if (!at(0).isWord(u"select") || !at(1).isPunct(u"*") || !at(2).isWord(u"into") || !isName(at(3))
        || at(3).open || !at(4).isWord(u"from") || !isName(at(5)) || at(5).open)
        return false;
    // "S" must be the whole source: "S.x", "S(" or "S, T" is another statement.
    if (at(6).isPunct(u".") || at(6).isPunct(u"(") || at(6).isPunct(u","))
        return false;
    out.table = at(3).name();
    out.source = at(5).name();
    out.select.clear();
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (i < sig[4] && i > sig[1]) // "into N" and the blanks around it
            continue;
        out.select += tokens[i].text;
        if (i == sig[1])
            out.select += u' ';
    }
    return true;
}

QString columnType(const QString& jetType, Backend backend)
{
    const Tokens t = significant(JetTokenizer::tokenize(jetType));
    if (t.isEmpty() || t[0].kind != JetToken::Kind::Word)
        return jetType.trimmed();
    const QString base = t[0].text.toLower();
    TokenJoiner joiner; // "(n)" or "(p,s)" as written, spaces removed
    for (qsizetype i = 1; i < t.size(); ++i)
        joiner.appendToken(t[i].text);
    const QString args = joiner.text();

    static const QStringList memo = {u"memo"_s, u"longtext"_s, u"longchar"_s, u"note"_s, u"ntext"_s};
    static const QStringList counter = {u"autoincrement"_s, u"counter"_s, u"identity"_s};
    if (backend == Backend::SQLite) {
        // SQLite accepts the Jet names and reports them back as declared,
        // which the type and size probes read. A memo must still get text
        // affinity, or '007' would be stored as 7.
        if (memo.contains(base))
            return u"text"_s;
        if (counter.contains(base))
            return u"integer primary key autoincrement"_s;
        return jetType.trimmed();
    }

    if (memo.contains(base))
        return u"text"_s;
    if (counter.contains(base))
        return u"serial"_s;
    static const QStringList text = {u"text"_s,         u"varchar"_s,  u"char"_s,  u"string"_s,
                                     u"alphanumeric"_s, u"nvarchar"_s, u"nchar"_s, u"character"_s};
    if (text.contains(base))
        return args.isEmpty() ? u"text"_s : u"varchar"_s + args;
    static const QStringList integer = {u"long"_s, u"int"_s, u"integer"_s, u"integer4"_s, u"int4"_s};
    if (integer.contains(base))
        return u"integer"_s;
    static const QStringList small
        = {u"short"_s, u"smallint"_s, u"integer2"_s, u"int2"_s, u"byte"_s, u"tinyint"_s, u"integer1"_s};
    if (small.contains(base))
        return u"smallint"_s;
    static const QStringList dbl = {u"double"_s, u"float"_s, u"float8"_s, u"ieeedouble"_s, u"number"_s};
    if (dbl.contains(base))
        return u"double precision"_s;
    static const QStringList single = {u"single"_s, u"real"_s, u"float4"_s, u"ieeesingle"_s};
    if (single.contains(base))
        return u"real"_s;
    static const QStringList money = {u"currency"_s, u"money"_s};
    if (money.contains(base))
        return u"numeric(19,4)"_s;
    static const QStringList date = {u"date"_s, u"datetime"_s, u"time"_s, u"timestamp"_s};
    if (date.contains(base))
        return u"timestamp"_s;
    // The suite stores true as -1, so a Boolean is a small signed integer.
    static const QStringList bit = {u"bit"_s, u"yesno"_s, u"logical"_s, u"logical1"_s, u"boolean"_s};
    if (bit.contains(base))
        return u"smallint"_s;
    static const QStringList binary
        = {u"binary"_s, u"varbinary"_s, u"longbinary"_s, u"image"_s, u"oleobject"_s, u"general"_s};
    if (binary.contains(base))
        return u"bytea"_s;
    return jetType.trimmed();
}

} // namespace JetTranslator
