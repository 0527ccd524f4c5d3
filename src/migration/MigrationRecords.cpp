#include "migration/MigrationRecords.h"

#include "common/Error.h"
#include "common/ProgramType.h"
#include "db/Connection.h"
#include "migration/MigrationSources.h"
#include "migration/PreviousSource.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// One count inside the error trap: nullopt when the query failed.
std::optional<qint64> contarAtrapando(const RowCounter& contar, const QString& consulta)
{
    try {
        return contar(consulta);
    } catch (const Error&) {
        return std::nullopt;
    }
}

QString lineaRegistros(const QString& prefijo, qint64 filas)
{
    return prefijo + QString::number(filas) + u" registros."_s;
}

} // namespace

MigrationRecords countBratlonRecords(const RowCounter& contar, const QString& tipoPrograma)
{
    struct Line
    {
        const char16_t* consulta;
        const char16_t* prefijo;
    };
    static constexpr std::array<Line, 8> lineas {{
        {u"Select * from Productos", u"Productos: "},
        {u"Select * from Servicios", u"Servicios: "},
        {u"Select * from Clientes", u"Clientes: "},
        {u"Select * from FormaPago", u"Formas de Pago: "},
        {u"Select * from Seccion", u"Secciones: "},
        {u"Select * from Familias", u"Pack de Servicios: "},
        {u"Select * from Empleados", u"Empleados: "},
        {u"Select * from caja", u"Ventas: "},
    }};
    constexpr std::size_t kPacks = 5;
    constexpr std::size_t kSalesLine = 7;
    const bool conPacks = programTypeInfo(tipoPrograma).migratesPacks;

    MigrationRecords registros;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        if (i == kPacks && !conPacks)
            continue;
        const std::optional<qint64> filas
            = contarAtrapando(contar, QStringView(lineas[i].consulta).toString());
        if (!filas)
            continue;
        registros.lblInfo[i] = lineaRegistros(QStringView(lineas[i].prefijo).toString(), *filas);
        if (i == kSalesLine)
            registros.ventas = *filas;
    }
    return registros;
}

MigrationRecords countClinicasRecords(const RowCounter& contar)
{
    MigrationRecords registros;
    if (const std::optional<qint64> filas = contarAtrapando(contar, u"Select * from Clientes"_s))
        registros.lblInfo[0] = lineaRegistros(u"Clientes: "_s, *filas);
    return registros;
}

MigrationRecords loadMigrationRecords(const QString& tipoPrograma, const InstallationSettings& ajustes)
{
    const MigrationSources fuentes(ajustes);
    auto contadorDe = [](PreviousSource& origen) {
        return [&origen](const QString& consulta) { return origen.countRows(consulta); };
    };
    if (PreviousSource::Presente(fuentes.bratlon)) {
        PreviousSource origen(fuentes.bratlon);
        return countBratlonRecords(contadorDe(origen), tipoPrograma);
    }
    if (programTypeInfo(tipoPrograma).migratesFromGestion && PreviousSource::Presente(fuentes.testGestion)) {
        PreviousSource origen(fuentes.gestion);
        return countClinicasRecords(contadorDe(origen));
    }
    return {};
}

QString earlierProgramText(const QString& tipoPrograma)
{
    return u"El programa ha detectado otra aplicacion de "_s + tipoPrograma.toUpper()
        + u" de Quorvex, si usted lo desea puede pasar los datos de esa aplicacion a este nuevo programa."_s;
}

qint64 estimatedHours(qint64 ventas)
{
    // Nearest whole hour of ventas / 10000, halves up, in integers.
    const qint64 horas = (ventas + 5000) / 10000;
    return horas < 1 ? 1 : horas;
}

QString estimatedTimeText(qint64 ventas)
{
    return u"Tiempo estimado de Migracion: "_s + QString::number(estimatedHours(ventas)) + u" Horas"_s;
}

void undoMigration(Connection& conexion)
{
    conexion.execute(u"Update migraciontablas set estado =0,fecha ='1/1/2000'"_s);
}
