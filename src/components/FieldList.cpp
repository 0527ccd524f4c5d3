#include "components/FieldList.h"

#include "db/DbError.h"

using namespace Qt::StringLiterals;

namespace FieldList {

namespace {

void addItem(QList<Field>& fields, const QString& item)
{
    if (item.isEmpty())
        return;
    const qsizetype equals = item.indexOf(u'=');
    if (equals < 0)
        throw DbError(u"La lista de campos tiene un elemento sin \"=\": «"_s + item + u"»."_s);
    Field field {item.left(equals).trimmed(), item.mid(equals + 1)};
    if (field.column.isEmpty())
        throw DbError(u"La lista de campos tiene un valor sin nombre de campo: «"_s + item + u"»."_s);
    fields.append(std::move(field));
}

} // namespace

QList<Field> parse(const QString& fieldList)
{
    QList<Field> fields;
    QString item;
    for (qsizetype i = 0; i < fieldList.size(); ++i) {
        const QChar c = fieldList.at(i);
        if (c != u'|') {
            item.append(c);
        } else if (i + 1 < fieldList.size() && fieldList.at(i + 1) == u'|') {
            item.append(c); // "||" is one literal "|"
            ++i;
        } else {
            addItem(fields, item);
            item.clear();
        }
    }
    addItem(fields, item);
    return fields;
}

QString escape(const QString& value)
{
    QString escaped = value;
    return escaped.replace(u"|"_s, u"||"_s);
}

} // namespace FieldList
