#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Connection;
class QWidget;

// Translates the texts of a form into the language in use, and collects a
// form's texts so that they can be translated.
//
// Storage, in the shop database:
// - Traducciones (idioma text(50), Form text(50), control text(50), texto memo):
//   the text of a control of a form in a language. The form's own title is
//   stored under the form's name as control name.
// - The language in use: relaciones_fijas, the row with indice 'Idioma', in
//   datoa. No row, an empty datoa or the design language means Spanish: the
//   forms are designed in Spanish and stay as they are.
// Form, control and language names are compared without regard to case.
class FormTranslator
{
public:
    virtual ~FormTranslator() = default;

    // Replaces the form's texts by those of the language in use.
    virtual void Translate(Connection& connection, QWidget& form) = 0;
    // Stores the form's current texts under the design language where missing.
    virtual void HarvestCaptions(Connection& connection, QWidget& form) = 0;
};

namespace Translations {

// The language the forms are designed in; harvested texts are stored under it.
QString designLanguage();

// The language in use: datoa of the relaciones_fijas row 'Idioma', or "" (Spanish).
QString languageInUse(Connection& connection);
bool isDesignLanguage(const QString& language);

// The stored texts of a form in a language, by control name in lower case.
QHash<QString, QString> textsOf(Connection& connection, const QString& language, const QString& form);

struct Caption
{
    QString control;
    QString text;
};
// Inserts the captions of a form under the design language, each control only
// when the table has no text for it yet. Returns the number of rows inserted.
int harvest(Connection& connection, const QString& form, const QList<Caption>& captions);

} // namespace Translations
