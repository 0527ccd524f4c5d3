#include "db/SqliteTableRebuild.h"

#include "db/DbError.h"
#include "db/JetTokenizer.h"
#include "db/SqlErrorText.h"
#include "db/SqlNames.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using SqlNames::quoted;

bool isOneOf(const JetToken& t, std::initializer_list<QStringView> words)
{
    return std::any_of(words.begin(), words.end(), [&](QStringView w) { return t.isWord(w); });
}

bool startsTableConstraint(const JetToken& t)
{
    return isOneOf(t, {u"constraint", u"primary", u"unique", u"check", u"foreign"});
}

bool startsColumnConstraint(const JetToken& t)
{
    return isOneOf(t,
                   {u"constraint", u"primary", u"not", u"null", u"unique", u"check", u"default", u"collate",
                    u"references", u"generated", u"as"});
}

// Replaces the declared type in one column definition, given as the indexes of
// its tokens that are not white space; false when it defines another column.
bool replaceType(QList<JetToken>& tokens, const QList<qsizetype>& def, const QString& column,
                 const QString& newType)
{
    if (def.isEmpty() || startsTableConstraint(tokens[def[0]]))
        return false;
    const JetToken& name = tokens[def[0]];
    if (name.kind != JetToken::Kind::Word && name.kind != JetToken::Kind::QuotedName)
        return false;
    if (name.name().compare(column, Qt::CaseInsensitive) != 0)
        return false;
    // The type name: words up to the first constraint keyword, then an optional (n[,m]).
    qsizetype k = 1;
    while (k < def.size() && tokens[def[k]].kind == JetToken::Kind::Word
           && !startsColumnConstraint(tokens[def[k]]))
        ++k;
    if (k > 1 && k < def.size() && tokens[def[k]].isPunct(u"(")) {
        while (k < def.size() && !tokens[def[k]].isPunct(u")"))
            ++k;
        k = qMin(k + 1, def.size());
    }
    if (k == 1) {
        tokens[def[0]].text += u' ' + newType;
        return true;
    }
    tokens[def[1]].text = newType;
    for (qsizetype i = def[1] + 1; i <= def[k - 1]; ++i)
        tokens[i].text.clear();
    return true;
}

// Runs one statement with bound values; throws DbError with the database's message.
QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = false;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (const QVariant& v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        throw dbErrorFrom(q.lastError());
    return q;
}

QStringList column0(QSqlQuery q)
{
    QStringList values;
    while (q.next())
        values.append(q.value(0).toString());
    return values;
}

} // namespace

namespace SqliteTableRebuild {

QString withColumnType(const QString& createSql, const QString& newTable, const QString& column,
                       const QString& newType)
{
    QList<JetToken> tokens = JetTokenizer::tokenize(createSql);
    qsizetype open = 0;
    while (open < tokens.size() && !tokens[open].isPunct(u"("))
        ++open;

    // Column definitions are the pieces between commas at the outer level of the body.
    QList<qsizetype> def;
    int depth = 1;
    for (qsizetype i = open + 1; i < tokens.size(); ++i) {
        const JetToken& t = tokens[i];
        if (t.isSpace())
            continue;
        if (t.isPunct(u"("))
            ++depth;
        else if (t.isPunct(u")"))
            --depth;
        if (depth > 1 || (depth == 1 && !t.isPunct(u","))) {
            def.append(i);
            continue;
        }
        if (replaceType(tokens, def, column, newType)) {
            QString body;
            for (qsizetype j = open; j < tokens.size(); ++j)
                body += tokens[j].text;
            return u"CREATE TABLE "_s + quoted(newTable) + body;
        }
        if (depth == 0)
            break;
        def.clear();
    }
    return {};
}

void changeColumnType(QSqlDatabase& db, const QString& table, const QString& column, const QString& newType,
                      bool checkForeignKeys)
{
    QSqlQuery found
        = run(db, u"select name, sql from sqlite_master where type = 'table' and lower(name) = lower(?)"_s,
              {table});
    if (!found.next())
        throw DbError(u"no such table: "_s + table);
    const QString name = found.value(0).toString();
    const QString createSql = found.value(1).toString();
    found.finish();

    const QString newName = u"portalyx_rebuild_"_s + name;
    const QString newSql = withColumnType(createSql, newName, column, newType);
    if (newSql.isEmpty())
        throw DbError(u"no such column: "_s + table + u'.' + column);

    QStringList columns = column0(run(db, u"select name from pragma_table_info(?)"_s, {name}));
    for (QString& c : columns)
        c = quoted(c);
    const QString columnList = columns.join(u", "_s);
    // Indexes first: a trigger may rely on one.
    const QStringList schema = column0(
        run(db,
            u"select sql from sqlite_master where type in ('index', 'trigger') and lower(tbl_name) = lower(?)"
            " and sql is not null order by type = 'trigger'"_s,
            {name}));

    // An autoincrement counter must not fall back to the highest id copied.
    QVariant counter;
    if (run(db, u"select 1 from sqlite_master where name = 'sqlite_sequence'"_s).next()) {
        QSqlQuery seq = run(db, u"select seq from sqlite_sequence where name = ?"_s, {name});
        if (seq.next())
            counter = seq.value(0);
    }

    run(db, newSql);
    run(db,
        u"insert into "_s + quoted(newName) + u" ("_s + columnList + u") select "_s + columnList + u" from "_s
            + quoted(name));
    run(db, u"drop table "_s + quoted(name));
    // Views and triggers of other tables name the table as it was; the legacy rename
    // leaves them as written instead of failing on the dropped table.
    run(db, u"pragma legacy_alter_table = on"_s);
    try {
        run(db, u"alter table "_s + quoted(newName) + u" rename to "_s + quoted(name));
    } catch (const DbError&) {
        run(db, u"pragma legacy_alter_table = off"_s);
        throw;
    }
    run(db, u"pragma legacy_alter_table = off"_s);
    if (counter.isValid()) {
        run(db, u"delete from sqlite_sequence where name = ?"_s, {name});
        run(db, u"insert into sqlite_sequence (name, seq) values (?, ?)"_s, {name, counter});
    }
    for (const QString& sql : schema)
        run(db, sql);
    if (checkForeignKeys && run(db, u"pragma foreign_key_check"_s).next())
        throw DbError(u"foreign key violation after changing "_s + name + u'.' + column);
}

} // namespace SqliteTableRebuild
