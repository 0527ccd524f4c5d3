#pragma once

#include <QList>
#include <QString>

// Lexical pieces of a statement in the suite's Access (Jet) SQL dialect.
// Joining the texts of all tokens gives back the statement unchanged.
struct JetToken
{
    enum class Kind
    {
        Word, // keyword or unquoted name: letters, digits, "_", "$"
        Number, // 12, 3.5, 1e3
        String, // '...' with '' inside, quotes included
        QuotedName, // "name" or [name], delimiters included; "" and ]] inside stand for " and ]
        Date, // #dd/mm/yyyy#, delimiters included
        Punct, // operators and punctuation: ( ) , ; = <> <= >= :: ...
        Space, // white space
        Comment, // -- to end of line, /* ... */
    };
    Kind kind;
    QString text;
    // A string, quoted name or comment that the statement ends before closing.
    bool open = false;

    bool isSpace() const { return kind == Kind::Space || kind == Kind::Comment; }
    // A word equal to `word` without regard to case.
    bool isWord(QStringView word) const;
    bool isPunct(QStringView punct) const { return kind == Kind::Punct && text == punct; }
    // A name as the database sees it: quotes and brackets removed.
    QString name() const;
};

namespace JetTokenizer {

QList<JetToken> tokenize(const QString& sql);

} // namespace JetTokenizer
