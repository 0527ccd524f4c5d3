// Fuzz target for the Jet-dialect translator. Besides not crashing, a
// translation must be deterministic, must keep the tokenizer's promise that
// the tokens join back into the text, and every token of the output must come
// from the input or be one the translator writes itself: two pieces of the
// output that run together into a different token ("1--1" from "1-true", a
// comment; "deletefrom"; two string literals that become one) fail here.
// A statement whose only ";" lie inside names, strings or comments stays one
// statement as the engines read it: a name can never end its quotes early.
#include "db/JetTokenizer.h"
#include "db/JetTranslator.h"
#include "db/SingleStatement.h"
#include "FuzzCheck.h"

#include <QRegularExpression>
#include <QSet>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

using Kind = JetToken::Kind;

// Words, numbers and punctuation the translator writes on its own: statement
// rewrites, defaults, PostgreSQL's "alter column" and the column types.
const QSet<QString> kOwnWords
    = {u"create"_s,   u"table"_s,   u"as"_s,        u"default"_s,       u"alter"_s,         u"column"_s,
       u"type"_s,     u"using"_s,   u"set"_s,       u"not"_s,           u"null"_s,          u"ilike"_s,
       u"integer"_s,  u"primary"_s, u"key"_s,       u"autoincrement"_s, u"text"_s,          u"varchar"_s,
       u"smallint"_s, u"double"_s,  u"precision"_s, u"real"_s,          u"numeric"_s,       u"timestamp"_s,
       u"serial"_s,   u"bytea"_s,   u"lower"_s,     u"collate"_s,       u"portalyx_texto"_s};
const QSet<QString> kOwnNumbers = {u"1"_s, u"0"_s, u"19"_s, u"4"_s};
const QSet<QString> kOwnPunct = {u"-"_s, u"("_s, u")"_s, u","_s, u"::"_s};

QString joined(const QList<JetToken>& tokens)
{
    QString s;
    for (const JetToken& t : tokens)
        s += t.text;
    return s;
}

// A bracketed name between double quotes: PostgreSQL gets every one so, with
// its ASCII letters folded; SQLite one with a "]" inside or left open. An
// open one stays open.
QString requoted(const JetToken& t, bool fold)
{
    QString name = t.name();
    for (QChar& c : name) {
        if (fold && c.unicode() < 128)
            c = c.toLower();
    }
    return u'"' + name.replace(u"\""_s, u"\"\""_s) + (t.open ? QString() : u"\""_s);
}

// True when the input's only ";" are inside names, strings and comments,
// which both engines read as the tokenizer does (no date literal, line
// break of the other kind, dollar quote or PostgreSQL E'...' string that
// they read otherwise).
// A date Jet cannot read stays as written, and the engines read what is
// inside: a quote, bracket, comment or ";" there starts something else.
bool opensInEngine(const QString& date)
{
    static const QRegularExpression opener(u"[;'\"\\[]|--|/\\*"_s);
    return date.contains(opener);
}

bool oneStatementInJet(const QString& in, const QList<JetToken>& tokens)
{
    if (in.contains(u'$') || in.contains(u'\r') || in.contains(u'`'))
        return false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const JetToken& t = tokens[i];
        if (t.isPunct(u";") || (t.kind == Kind::Date && opensInEngine(t.text)))
            return false;
        if (t.kind == Kind::String && i > 0 && tokens[i - 1].isWord(u"e"))
            return false;
    }
    return true;
}

struct Inventory
{
    QSet<QString> words; // lower case
    QSet<QString> numbers, strings, names, dates, comments, punct;
};

Inventory inventory(const QList<JetToken>& tokens, Backend backend)
{
    Inventory inv;
    for (const JetToken& t : tokens) {
        switch (t.kind) {
        case Kind::Word:
            inv.words.insert(t.text.toLower());
            break;
        case Kind::Number:
            inv.numbers.insert(t.text);
            break;
        case Kind::String:
            inv.strings.insert(t.text);
            break;
        case Kind::QuotedName:
            inv.names.insert(t.text);
            if (t.text.startsWith(u'[')
                && (backend == Backend::PostgreSQL || t.name().contains(u']') || t.open))
                inv.names.insert(requoted(t, backend == Backend::PostgreSQL));
            break;
        case Kind::Date:
            inv.dates.insert(t.text);
            break;
        case Kind::Comment:
            inv.comments.insert(t.text);
            break;
        case Kind::Punct:
            inv.punct.insert(t.text);
            break;
        case Kind::Space:
            break;
        }
    }
    return inv;
}

void checkTranslation(const QString& in, const QList<JetToken>& inTokens, Backend backend)
{
    const QString out = JetTranslator::translate(in, backend);
    FUZZ_CHECK(out == JetTranslator::translate(in, backend), in, out);

    const QList<JetToken> outTokens = JetTokenizer::tokenize(out);
    FUZZ_CHECK(joined(outTokens) == out, in, out);
    if (oneStatementInJet(in, inTokens))
        FUZZ_CHECK(SingleStatement::holdsOne(out, backend), in, out);

    static const QRegularExpression isoDate(u"^'\\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d:\\d\\d)?'$"_s);
    const Inventory inv = inventory(inTokens, backend);
    for (const JetToken& t : outTokens) {
        const QString detail = out + u"\n  token:  "_s + t.text;
        switch (t.kind) {
        case Kind::Word:
            FUZZ_CHECK(inv.words.contains(t.text.toLower()) || kOwnWords.contains(t.text.toLower()), in,
                       detail);
            break;
        case Kind::Number:
            FUZZ_CHECK(inv.numbers.contains(t.text) || kOwnNumbers.contains(t.text), in, detail);
            break;
        case Kind::String:
            FUZZ_CHECK(inv.strings.contains(t.text)
                           || (!inv.dates.isEmpty() && isoDate.match(t.text).hasMatch()),
                       in, detail);
            break;
        case Kind::QuotedName:
            FUZZ_CHECK(inv.names.contains(t.text), in, detail);
            break;
        case Kind::Date:
            FUZZ_CHECK(inv.dates.contains(t.text), in, detail);
            break;
        case Kind::Comment:
            FUZZ_CHECK(inv.comments.contains(t.text), in, detail);
            break;
        case Kind::Punct:
            FUZZ_CHECK(inv.punct.contains(t.text) || kOwnPunct.contains(t.text), in, detail);
            break;
        case Kind::Space:
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString in = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<JetToken> inTokens = JetTokenizer::tokenize(in);
    FUZZ_CHECK(joined(inTokens) == in, in, joined(inTokens));

    checkTranslation(in, inTokens, Backend::SQLite);
    checkTranslation(in, inTokens, Backend::PostgreSQL);

    JetTranslator::AlterColumn parsed;
    JetTranslator::parseAlterColumn(in, parsed);
    JetTranslator::columnType(in, Backend::SQLite);
    JetTranslator::columnType(in, Backend::PostgreSQL);
    return 0;
}
