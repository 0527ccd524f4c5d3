#pragma once

#include <QList>
#include <QString>

// A field list names the columns of one row and their values as text:
//
//     "codigo=8|texto=Hola|contador=0|"
//
// Each item is the column name, "=" and the value, followed by "|" (the "|"
// after the last item may be left out). Only the first "=" of an item
// separates the name from the value, so a value may hold "=" as it is. A "|"
// inside a value is written doubled ("||") and read back as one "|". Build a
// list from outside text (a message, a shop's data) with escape():
//
//     u"texto="_s + FieldList::escape(text) + u"|"_s
//
// Everything else in a value, quotes and leading or trailing blanks included,
// is kept exactly. Column names are trimmed; empty items are skipped.
namespace FieldList {

struct Field
{
    QString column;
    QString value;

    bool operator==(const Field&) const = default;
};

// The items in list order. Throws DbError when an item has no "=" or no
// column name.
QList<Field> parse(const QString& fieldList);

// The value with every "|" doubled, ready to stand between "=" and "|".
QString escape(const QString& value);

} // namespace FieldList
