#include "components/RecordWriter.h"

#include "components/FieldList.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QStringList>

#include <cmath>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// How a text value is converted for a column.
enum class Kind
{
    Text,
    Integer,
    Boolean,
    Real,
    Date,
};

struct Column
{
    QString name; // as written by the caller, checked to be a real column
    Kind kind = Kind::Text;
    int textSize = -1;
};

// Letters (accented ones included), digits and "_", not starting with a digit.
bool isPlainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.front().isDigit())
        return false;
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
    }
    return true;
}

// From the declared type. On PostgreSQL a Boolean column is a smallint and so
// reads as an integer: "True"/"False" and -1/0 are written alike on both
// engines, while "1" stays 1 there and becomes -1 in a SQLite bit column.
Kind kindOf(const ColumnInfo& info)
{
    QString base = info.declaredType.toLower();
    if (const qsizetype paren = base.indexOf(u'('); paren >= 0)
        base = base.left(paren);
    base = base.trimmed();
    static const QStringList booleans
        = {u"bit"_s, u"yesno"_s, u"boolean"_s, u"bool"_s, u"logical"_s, u"logical1"_s};
    static const QStringList integers
        = {u"long"_s,     u"int"_s,     u"integer"_s, u"short"_s,         u"smallint"_s, u"bigint"_s,
           u"byte"_s,     u"tinyint"_s, u"counter"_s, u"autoincrement"_s, u"integer1"_s, u"integer2"_s,
           u"integer4"_s, u"int2"_s,    u"int4"_s,    u"int8"_s,          u"serial"_s};
    static const QStringList reals
        = {u"double"_s, u"double precision"_s, u"single"_s,  u"float"_s,    u"float4"_s, u"float8"_s,
           u"real"_s,   u"numeric"_s,          u"decimal"_s, u"currency"_s, u"money"_s};
    if (booleans.contains(base))
        return Kind::Boolean;
    if (integers.contains(base))
        return Kind::Integer;
    if (reals.contains(base))
        return Kind::Real;
    if (base == u"date"_s || base == u"datetime"_s || base == u"time"_s || base.startsWith(u"timestamp"_s))
        return Kind::Date;
    return Kind::Text;
}

// The suite's Boolean words; true is -1.
std::optional<int> booleanWord(const QString& value)
{
    static const QStringList trueWords = {u"true"_s, u"verdadero"_s, u"si"_s, u"sí"_s};
    static const QStringList falseWords = {u"false"_s, u"falso"_s, u"no"_s};
    const QString word = value.toLower();
    if (trueWords.contains(word))
        return -1;
    if (falseWords.contains(word))
        return 0;
    return std::nullopt;
}

// A number written with "." or, as a Spanish user writes it, with ",".
std::optional<double> number(const QString& value)
{
    bool ok = false;
    double result = value.toDouble(&ok);
    if (!ok && value.count(u',') == 1 && !value.contains(u'.')) {
        QString dotted = value;
        result = dotted.replace(u',', u'.').toDouble(&ok);
    }
    if (!ok || !std::isfinite(result))
        return std::nullopt;
    return result;
}

[[noreturn]] void throwBadValue(const Column& column, const QString& value, const QString& what)
{
    throw DbError(u"El valor «"_s + value + u"» no es "_s + what + u" para el campo «"_s + column.name
                  + u"»."_s);
}

QVariant convert(const Column& column, const QString& value)
{
    const QString trimmed = value.trimmed();
    switch (column.kind) {
    case Kind::Text:
        if (column.textSize >= 0 && value.size() > column.textSize) {
            throw DbError(u"El valor del campo «"_s + column.name + u"» tiene "_s
                          + QString::number(value.size()) + u" caracteres y el campo admite "_s
                          + QString::number(column.textSize) + u"."_s);
        }
        return value;
    case Kind::Date:
        // Bound as text: PostgreSQL reads it with DateStyle ISO, DMY; SQLite keeps the text.
        return trimmed.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(trimmed);
    case Kind::Real: {
        if (trimmed.isEmpty())
            return QVariant(QMetaType::fromType<double>());
        if (const std::optional<int> word = booleanWord(trimmed))
            return double(*word);
        const std::optional<double> n = number(trimmed);
        if (!n)
            throwBadValue(column, value, u"un número válido"_s);
        return *n;
    }
    case Kind::Integer:
    case Kind::Boolean: {
        if (trimmed.isEmpty())
            return QVariant(QMetaType::fromType<qlonglong>());
        if (const std::optional<int> word = booleanWord(trimmed))
            return qlonglong(*word);
        const std::optional<double> n = number(trimmed);
        if (!n || std::fabs(*n) > 9.2e18)
            throwBadValue(column, value, u"un número entero válido"_s);
        if (column.kind == Kind::Boolean)
            return qlonglong(*n != 0 ? -1 : 0);
        // A fraction is rounded half to even, as the suite converts to an integer.
        return qlonglong(std::nearbyint(*n));
    }
    }
    return value;
}

} // namespace

struct DatabaseRecordWriter::Private
{
    Connection* cacheConnection = nullptr;
    // Per table (lower case): the tables checked to exist, and the columns looked up (lower case).
    std::map<QString, std::map<QString, std::optional<Column>>> columns;

    static void requireTableName(const QString& table)
    {
        if (!isPlainIdentifier(table))
            throw DbError(u"El nombre de tabla «"_s + table + u"» no es válido."_s);
    }

    std::map<QString, std::optional<Column>>& tableColumns(Connection& connection, const QString& table)
    {
        if (cacheConnection != &connection) {
            columns.clear();
            cacheConnection = &connection;
        }
        const QString key = table.toLower();
        auto found = columns.find(key);
        if (found == columns.end()) {
            if (!connection.tableExists(table))
                throw DbError(u"La tabla «"_s + table + u"» no existe."_s);
            found = columns.emplace(key, std::map<QString, std::optional<Column>> {}).first;
        }
        return found->second;
    }

    const Column& column(Connection& connection, const QString& table, const QString& name)
    {
        auto& known = tableColumns(connection, table);
        const QString key = name.toLower();
        auto found = known.find(key);
        if (found == known.end()) {
            std::optional<Column> column;
            // The name becomes an identifier in the statement: only a plain name of a real column.
            if (isPlainIdentifier(name)) {
                if (const std::optional<ColumnInfo> info = connection.columnInfo(table, name))
                    column = Column {name, kindOf(*info), info->textSize};
            }
            found = known.emplace(key, column).first;
        }
        if (!found->second)
            throw DbError(u"La tabla «"_s + table + u"» no tiene el campo «"_s + name + u"»."_s);
        return *found->second;
    }

    // Column names and bound values of a field list, a column listed twice keeping its last value.
    std::pair<QStringList, QVariantList> fields(Connection& connection, const QString& table,
                                                const QString& fieldList)
    {
        requireTableName(table);
        const QList<FieldList::Field> parsed = FieldList::parse(fieldList);
        if (parsed.isEmpty())
            throw DbError(u"La lista de campos para la tabla «"_s + table + u"» está vacía."_s);
        QStringList names;
        QVariantList values;
        for (const FieldList::Field& field : parsed) {
            const Column& c = column(connection, table, field.column);
            const QVariant value = convert(c, field.value);
            qsizetype at = names.size() - 1;
            while (at >= 0 && names.at(at).compare(c.name, Qt::CaseInsensitive) != 0)
                --at;
            if (at >= 0) {
                values[at] = value;
            } else {
                names.append(c.name);
                values.append(value);
            }
        }
        return {names, values};
    }
};

DatabaseRecordWriter::DatabaseRecordWriter(Connection& connection)
    : d(std::make_unique<Private>())
{
    d->cacheConnection = &connection;
}

DatabaseRecordWriter::~DatabaseRecordWriter() = default;

void DatabaseRecordWriter::Insert(Connection& connection, const QString& table, const QString& fieldList,
                                  const QString& /*storeName*/)
{
    const auto [names, values] = d->fields(connection, table, fieldList);
    QStringList placeholders;
    placeholders.fill(u"?"_s, names.size());
    connection.execute(u"insert into "_s + table + u" ("_s + names.join(u", "_s) + u") values ("_s
                           + placeholders.join(u", "_s) + u")"_s,
                       values);
}

void DatabaseRecordWriter::Update(Connection& connection, const QString& table, const QString& fieldList,
                                  const QString& /*storeName*/, std::int16_t /*option1*/,
                                  const BoundCondition& condition, std::int16_t /*option2*/,
                                  const QString& /*text1*/, const QString& /*text2*/,
                                  const QString& /*text3*/)
{
    auto [names, values] = d->fields(connection, table, fieldList);
    QStringList assignments;
    for (const QString& name : std::as_const(names))
        assignments.append(name + u" = ?"_s);
    QString sql = u"update "_s + table + u" set "_s + assignments.join(u", "_s);
    if (!condition.sql.trimmed().isEmpty())
        sql += u" where "_s + condition.sql;
    values.append(condition.values);
    connection.execute(sql, values);
}

void DatabaseRecordWriter::ClearTable(Connection& connection, const QString& table,
                                      const QString& /*storeName*/)
{
    Private::requireTableName(table);
    connection.execute(u"delete from "_s + table);
}
