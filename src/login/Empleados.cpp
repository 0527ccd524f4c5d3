#include "login/Empleados.h"

#include "common/Error.h"
#include "common/ProgramPaths.h"
#include "common/RunState.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

// The employee rows, or none when the query cannot be run: building the tiles
// never stops the form.
QueryResult activeEmployees(Connection& conexion)
{
    try {
        return conexion.query(u"SELECT Empleados.Nombre, Empleados.Apellidos, Empleados.Codigo, imagen, "
                              u"clave,emp_color FROM Empleados where baja = 0 order by posicion"_s);
    } catch (const DbError&) {
        return {};
    }
}

// Null, empty text and 0 all mean "no colour of its own".
bool SinColor(const QVariant& valor)
{
    if (valor.isNull())
        return true;
    const QString texto = valor.toString().trimmed();
    if (texto.isEmpty())
        return true;
    bool esNumero = false;
    const double numero = texto.toDouble(&esNumero);
    return esNumero && numero == 0;
}

// The photo inside the photos folder. The name comes from the database, so a
// name that would lead out of the folder gives no photo at all.
QString photoPath(const QString& carpetaFotos, const QString& imagen)
{
    try {
        return ProgramPaths::resolve(carpetaFotos, imagen);
    } catch (const Error&) {
        return {};
    }
}

} // namespace

QList<FichaPanel> CargarEmpleados(Connection& conexion, const RunState& estado)
{
    const QueryResult filas = activeEmployees(conexion);
    const qsizetype nombre = filas.fieldIndex(u"Nombre"_s);
    const qsizetype apellidos = filas.fieldIndex(u"Apellidos"_s);
    const qsizetype codigo = filas.fieldIndex(u"Codigo"_s);
    const qsizetype imagen = filas.fieldIndex(u"imagen"_s);
    const qsizetype color = filas.fieldIndex(u"emp_color"_s);
    const auto campo = [&](qsizetype fila, qsizetype indice) {
        return indice < 0 ? QVariant() : filas.row(fila).value(indice);
    };

    QList<FichaPanel> cards;
    cards.reserve(filas.rowCount() + 1);
    std::size_t siguienteColor = 0;
    for (qsizetype fila = 0; fila < filas.rowCount(); ++fila) {
        FichaPanel ficha;
        const QVariant colorPropio = campo(fila, color);
        if (SinColor(colorPropio)) {
            if (siguienteColor >= estado.ColoresEmpleados.size())
                siguienteColor = 0;
            ficha.Color = estado.ColoresEmpleados[siguienteColor++];
        } else {
            ficha.Color = colorPropio.toString().trimmed();
        }
        ficha.Id = campo(fila, codigo).toString();
        ficha.Texto = campo(fila, nombre).toString() + u' ' + campo(fila, apellidos).toString().left(1);
        ficha.Imagen = photoPath(estado.CarpetaFotos, campo(fila, imagen).toString());
        cards.append(ficha);
    }
    // The panel's list always ends with one empty record.
    cards.append(FichaPanel {});
    return cards;
}

std::optional<QString> ClaveEmpleado(Connection& conexion, const QString& codigo)
{
    bool esNumero = false;
    const int numero = codigo.trimmed().toInt(&esNumero);
    if (!esNumero)
        return std::nullopt;
    try {
        const QueryResult filas = conexion.query(u"SELECT clave FROM Empleados where codigo = ?"_s, {numero});
        if (filas.isEmpty())
            return QString();
        return filas.value(0, u"clave"_s).toString();
    } catch (const DbError&) {
        return std::nullopt;
    }
}

std::optional<QString> ClaveDirector(Connection& conexion)
{
    try {
        const QueryResult filas
            = conexion.query(u"SELECT DatoA FROM Relaciones_Fijas where indice = 'Director'"_s);
        if (filas.isEmpty())
            return QString();
        return filas.value(0, u"datoa"_s).toString();
    } catch (const DbError&) {
        return std::nullopt;
    }
}
