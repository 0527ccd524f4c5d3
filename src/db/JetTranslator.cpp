#include "db/JetTranslator.h"

#include "db/JetTokenizer.h"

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

} // namespace

QString translate(const QString& jetSql, Backend)
{
    return jetSql;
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
    QString type = t[i++].text;
    if (i < t.size() && t[i].isPunct(u"(")) {
        while (i < t.size() && !t[i].isPunct(u")"))
            type += t[i++].text;
        if (i == t.size())
            return false;
        type += t[i++].text;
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
    out.jetType = type;
    return true;
}

QString columnType(const QString& jetType, Backend backend)
{
    const Tokens t = significant(JetTokenizer::tokenize(jetType));
    if (t.isEmpty() || t[0].kind != JetToken::Kind::Word)
        return jetType.trimmed();
    const QString base = t[0].text.toLower();
    QString args; // "(n)" or "(p,s)" as written, spaces removed
    for (qsizetype i = 1; i < t.size(); ++i)
        args += t[i].text;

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
