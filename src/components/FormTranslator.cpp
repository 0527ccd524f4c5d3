#include "components/FormTranslator.h"

#include "db/Connection.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// "like" compares without regard to case on both backends; the exact equality
// check that follows rules out what a "_" in a name matched as a wildcard.
bool sameNameIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace Translations {

QString designLanguage()
{
    return u"Español"_s;
}

QString languageInUse(Connection& connection)
{
    const QueryResult r
        = connection.query(u"select datoa from relaciones_fijas where indice = ?"_s, {u"Idioma"_s});
    return r.isEmpty() ? QString() : r.value(0, u"datoa"_s).toString().trimmed();
}

bool isDesignLanguage(const QString& language)
{
    return language.isEmpty() || sameNameIgnoringCase(language, designLanguage());
}

QHash<QString, QString> textsOf(Connection& connection, const QString& language, const QString& form)
{
    const QueryResult r = connection.query(
        u"select idioma, Form, control, texto from Traducciones where idioma like ? and Form like ?"_s,
        {language, form});
    QHash<QString, QString> texts;
    for (qsizetype i = 0; i < r.rowCount(); ++i) {
        const QVariant text = r.value(i, u"texto"_s);
        if (text.isNull() || !sameNameIgnoringCase(r.value(i, u"idioma"_s).toString(), language)
            || !sameNameIgnoringCase(r.value(i, u"Form"_s).toString(), form))
            continue;
        texts.insert(r.value(i, u"control"_s).toString().toLower(), text.toString());
    }
    return texts;
}

int harvest(Connection& connection, const QString& form, const QList<Caption>& captions)
{
    QSet<QString> present;
    const QueryResult r
        = connection.query(u"select Form, control from Traducciones where idioma like ? and Form like ?"_s,
                           {designLanguage(), form});
    for (qsizetype i = 0; i < r.rowCount(); ++i) {
        if (sameNameIgnoringCase(r.value(i, u"Form"_s).toString(), form))
            present.insert(r.value(i, u"control"_s).toString().toLower());
    }

    int inserted = 0;
    Transaction transaction(connection);
    for (const Caption& caption : captions) {
        if (caption.control.isEmpty() || caption.text.isEmpty()
            || present.contains(caption.control.toLower()))
            continue;
        connection.execute(u"insert into Traducciones (idioma, Form, control, texto) values (?, ?, ?, ?)"_s,
                           {designLanguage(), form, caption.control, caption.text});
        present.insert(caption.control.toLower());
        ++inserted;
    }
    transaction.commit();
    return inserted;
}

} // namespace Translations
