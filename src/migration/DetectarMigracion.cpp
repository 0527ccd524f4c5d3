#include "migration/DetectarMigracion.h"

#include "common/InstallationSettings.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "db/Connection.h"
#include "migration/MigrationSources.h"
#include "migration/PreviousSource.h"

using namespace Qt::StringLiterals;

QString typeInBratlon(const QString& tipoPrograma)
{
    return programTypeText(programTypeInfo(tipoPrograma).previousProgramType, tipoPrograma);
}

void DetectarMigracion(Connection& conexion, RunState& estado, const InstallationSettings& ajustes)
{
    estado.hayMigracion = false;
    // The clinics' own tables are migrated by other means and are not counted.
    const qint64 pendientes = conexion.countRows(
        u"Select * from migraciontablas where estado = 0 and tabla not like 'Clinicas_%' "
        "and tabla not like 'Cambio_Clinicas_%'"_s);
    if (pendientes == 0)
        return;

    const MigrationSources fuentes(ajustes);
    if (PreviousSource::Presente(fuentes.bratlon)) {
        PreviousSource bratlon(fuentes.bratlon);
        if (bratlon.countRows(u"Select tipo_programa from opciones where tipo_programa = ?"_s,
                              {typeInBratlon(estado.TipoPrograma)})
            > 0)
            estado.hayMigracion = true;
    } else if (programTypeInfo(estado.TipoPrograma).migratesFromGestion
               && PreviousSource::Presente(fuentes.testGestion)) {
        estado.hayMigracion = true;
    }
}
