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
std::optional<qint64> countCatching(const RowCounter& count, const QString& sqlText)
{
    try {
        return count(sqlText);
    } catch (const Error&) {
        return std::nullopt;
    }
}

QString recordsLine(const QString& prefix, qint64 rows)
{
    return prefix + QString::number(rows) + u" registros."_s;
}

} // namespace

MigrationRecords countBratlonRecords(const RowCounter& count, ProgramType tipoPrograma)
{
    struct Line
    {
        const char16_t* sqlText;
        const char16_t* prefix;
    };
    static constexpr std::array<Line, 8> lines {{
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
    const bool withPacks = tipoPrograma.info().migratesPacks;

    MigrationRecords records;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == kPacks && !withPacks)
            continue;
        const std::optional<qint64> rows = countCatching(count, QStringView(lines[i].sqlText).toString());
        if (!rows)
            continue;
        records.lblInfo[i] = recordsLine(QStringView(lines[i].prefix).toString(), *rows);
        if (i == kSalesLine)
            records.sales = *rows;
    }
    return records;
}

MigrationRecords countClinicasRecords(const RowCounter& count)
{
    MigrationRecords records;
    if (const std::optional<qint64> rows = countCatching(count, u"Select * from Clientes"_s))
        records.lblInfo[0] = recordsLine(u"Clientes: "_s, *rows);
    return records;
}

MigrationRecords loadMigrationRecords(ProgramType tipoPrograma, const InstallationSettings& settings)
{
    const MigrationSources sources(settings);
    auto counterOf = [](PreviousSource& source) {
        return [&source](const QString& sqlText) { return source.countRows(sqlText); };
    };
    if (PreviousSource::Presente(sources.bratlon)) {
        PreviousSource source(sources.bratlon);
        return countBratlonRecords(counterOf(source), tipoPrograma);
    }
    if (tipoPrograma.info().migratesFromGestion && PreviousSource::Presente(sources.testGestion)) {
        PreviousSource source(sources.gestion);
        return countClinicasRecords(counterOf(source));
    }
    return {};
}

QString earlierProgramText(ProgramType tipoPrograma)
{
    return u"El programa ha detectado otra aplicacion de "_s + tipoPrograma.code()
        + u" de Quorvex, si usted lo desea puede pasar los datos de esa aplicacion a este nuevo programa."_s;
}

qint64 estimatedHours(qint64 sales)
{
    // Nearest whole hour of ventas / 10000, halves up, in integers.
    const qint64 hours = (sales + 5000) / 10000;
    return hours < 1 ? 1 : hours;
}

QString estimatedTimeText(qint64 sales)
{
    return u"Tiempo estimado de Migracion: "_s + QString::number(estimatedHours(sales)) + u" Horas"_s;
}

void undoMigration(Connection& conn)
{
    conn.execute(u"Update migraciontablas set estado =0,fecha ='1/1/2000'"_s);
}
