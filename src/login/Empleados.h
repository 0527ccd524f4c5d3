#pragma once

#include <QList>
#include <QString>

#include <optional>

class Connection;
class PictureReader;
struct RunState;

// One tile of the employee panel. The login fills Color, Imagen, Texto and Id;
// the two other fields stay empty.
struct FichaPanel
{
    QString Color; // colour number text (see colourNumberText)
    QString Imagen; // full path of the employee's photo (it may not exist)
    QString Texto; // caption: name, a space and the surname's first letter
    QString Id; // the employee's code as text
    QString Dato5;
    QString Dato6;

    bool isEmpty() const { return Color.isEmpty() && Imagen.isEmpty() && Texto.isEmpty() && Id.isEmpty(); }
    bool operator==(const FichaPanel&) const = default;
};

// The tiles of the active employees (baja = 0) in posicion order, followed by
// one empty record. Employees without a colour of their own (Null, empty or 0)
// take the scheme's default colours RunState::ColoresEmpleados in turn:
// 0, 1, 2, 3, 0, ... The photo is the employee's imagen inside the photos
// folder; an imagen that would lead out of it ("..") gives an empty path.
// A database error gives no employee rows; it never stops the caller.
QList<FichaPanel> CargarEmpleados(Connection& conn, const RunState& state);

// Starts reading the photos of the first six tiles through `pictures`, so
// that a login built next takes them ready.
void preloadEmployeePhotos(Connection& conn, const RunState& state, PictureReader& pictures);

// The stored password of the employee with this code: empty text when the
// employee has none (Null) or does not exist. nullopt when it could not be read
// (database error, or a code that is not a number).
std::optional<QString> ClaveEmpleado(Connection& conn, const QString& code);

// The director password (relaciones_fijas row 'Director', datoa): empty text
// when Null or when the row is missing; nullopt when it could not be read.
std::optional<QString> ClaveDirector(Connection& conn);
