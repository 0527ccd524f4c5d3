// Fuzz target for the field-list parser. The input is read two ways:
//  - as a field list: parsing either fails with DbError or gives items whose
//    column names are trimmed, not empty and without "="; writing them back
//    (values escaped) and parsing again gives the same items;
//  - as column/value pairs split at NUL bytes: a list written from them with
//    escape() parses back to exactly those pairs.
// Column names hold no "|" here: only values are escaped, and a name starting
// with "|" could not be told from the separator before it.
#include "components/FieldList.h"
#include "db/DbError.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

QString written(const QList<FieldList::Field>& fields)
{
    QString list;
    for (const FieldList::Field& f : fields)
        list += f.column + u'=' + FieldList::escape(f.value) + u'|';
    return list;
}

QString shown(const QList<FieldList::Field>& fields)
{
    QString s;
    for (const FieldList::Field& f : fields)
        s += u"["_s + f.column + u"]=["_s + f.value + u"] "_s;
    return s;
}

void checkParse(const QString& in)
{
    QList<FieldList::Field> fields;
    try {
        fields = FieldList::parse(in);
    } catch (const DbError& e) {
        FUZZ_CHECK(!e.text().isEmpty(), in, e.text());
        return;
    }
    bool plainNames = true;
    for (const FieldList::Field& f : fields) {
        FUZZ_CHECK(!f.column.isEmpty() && f.column == f.column.trimmed() && !f.column.contains(u'='), in,
                   shown(fields));
        plainNames = plainNames && !f.column.contains(u'|');
    }
    if (!plainNames)
        return;
    const QString again = written(fields);
    FUZZ_CHECK(FieldList::parse(again) == fields, in, again);
}

void checkWrite(const QString& in)
{
    // NUL separates the pieces: column, value, column, value, ...
    const QStringList pieces = in.split(QChar(0));
    QList<FieldList::Field> fields;
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        const QString column = pieces[i].trimmed();
        if (column.isEmpty() || column.contains(u'=') || column.contains(u'|'))
            continue;
        fields.append({column, pieces[i + 1]});
    }
    const QString list = written(fields);
    QList<FieldList::Field> parsed;
    try {
        parsed = FieldList::parse(list);
    } catch (const DbError& e) {
        FUZZ_CHECK(false, list, e.text());
    }
    FUZZ_CHECK(parsed == fields, list, shown(parsed) + u"\n  wanted: "_s + shown(fields));
    // The "|" after the last item may be left out.
    if (!list.isEmpty())
        FUZZ_CHECK(FieldList::parse(list.chopped(1)) == fields, list,
                   shown(FieldList::parse(list.chopped(1))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString in = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    checkParse(in);
    checkWrite(in);
    return 0;
}
