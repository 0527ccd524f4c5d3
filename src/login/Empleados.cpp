#include "login/Empleados.h"

#include "common/Error.h"
#include "common/PictureReader.h"
#include "common/ProgramPaths.h"
#include "common/RunState.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

// The employee rows, or none when the query cannot be run: building the tiles
// never stops the form.
QueryResult activeEmployees(Connection& conn)
{
    try {
        return conn.query(u"SELECT Empleados.Nombre, Empleados.Apellidos, Empleados.Codigo, imagen, "
                          u"clave,emp_color FROM Empleados where baja = 0 order by posicion"_s);
    } catch (const DbError&) {
        return {};
    }
}

// Null, empty text and 0 all mean "no colour of its own".
bool SinColor(const QVariant& value)
{
    if (value.isNull())
        return true;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return true;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && number == 0;
}

// The photo inside the photos folder. The name comes from the database, so a
// name that would lead out of the folder gives no photo at all.
QString photoPath(const QString& carpetaFotos, const QString& image)
{
    try {
        return ProgramPaths::resolve(carpetaFotos, image);
    } catch (const Error&) {
        return {};
    }
}

} // namespace

QList<FichaPanel> CargarEmpleados(Connection& conn, const RunState& state)
{
    const QueryResult rows = activeEmployees(conn);
    const qsizetype name = rows.fieldIndex(u"Nombre"_s);
    const qsizetype surnames = rows.fieldIndex(u"Apellidos"_s);
    const qsizetype code = rows.fieldIndex(u"Codigo"_s);
    const qsizetype image = rows.fieldIndex(u"imagen"_s);
    const qsizetype color = rows.fieldIndex(u"emp_color"_s);
    const auto field
        = [&](qsizetype row, qsizetype index) { return index < 0 ? QVariant() : rows.row(row).value(index); };

    QList<FichaPanel> cards;
    cards.reserve(rows.rowCount() + 1);
    std::size_t nextColour = 0;
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        FichaPanel card;
        const QVariant ownColour = field(row, color);
        if (SinColor(ownColour)) {
            if (nextColour >= state.ColoresEmpleados.size())
                nextColour = 0;
            card.Color = state.ColoresEmpleados[nextColour++];
        } else {
            card.Color = ownColour.toString().trimmed();
        }
        card.Id = field(row, code).toString();
        card.Texto = field(row, name).toString() + u' ' + field(row, surnames).toString().left(1);
        card.Imagen = photoPath(state.CarpetaFotos, field(row, image).toString());
        cards.append(card);
    }
    // The panel's list always ends with one empty record.
    cards.append(FichaPanel {});
    return cards;
}

void preloadEmployeePhotos(Connection& conn, const RunState& state, PictureReader& pictures)
{
    // A few only: every thread started here competes with the form being
    // built for the two cores, and the panel shows its first tiles first.
    constexpr int kEmployeePhotosAhead = 6;
    const QList<FichaPanel> cards = CargarEmpleados(conn, state);
    for (qsizetype i = 0; i < cards.size() && i < kEmployeePhotosAhead; ++i)
        pictures.preload(cards.at(i).Imagen);
}

std::optional<QString> ClaveEmpleado(Connection& conn, const QString& code)
{
    bool isNumber = false;
    const int number = code.trimmed().toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    try {
        const QueryResult rows = conn.query(u"SELECT clave FROM Empleados where codigo = ?"_s, {number});
        if (rows.isEmpty())
            return QString();
        return rows.value(0, u"clave"_s).toString();
    } catch (const DbError&) {
        return std::nullopt;
    }
}

std::optional<QString> ClaveDirector(Connection& conn)
{
    try {
        const QueryResult rows
            = conn.query(u"SELECT DatoA FROM Relaciones_Fijas where indice = 'Director'"_s);
        if (rows.isEmpty())
            return QString();
        return rows.value(0, u"datoa"_s).toString();
    } catch (const DbError&) {
        return std::nullopt;
    }
}
