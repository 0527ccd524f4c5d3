#include "migration/DetectarMigracion.h"

#include "common/InstallationSettings.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "db/Connection.h"
#include "migration/MigrationSources.h"
#include "migration/PreviousSource.h"

using namespace Qt::StringLiterals;

QString typeInBratlon(ProgramType tipoPrograma)
{
    return programTypeText(tipoPrograma.info().previousProgramType, tipoPrograma.code());
}

void DetectarMigracion(Connection& conn, RunState& state, const InstallationSettings& settings)
{
    state.hayMigracion = false;
    // The clinics' own tables are migrated by other means and are not counted.
    const qint64 pending
        = conn.countRows(u"Select * from migraciontablas where estado = 0 and tabla not like 'Clinicas_%' "
                         "and tabla not like 'Cambio_Clinicas_%'"_s);
    if (pending == 0)
        return;

    const MigrationSources sources(settings);
    if (PreviousSource::Presente(sources.bratlon)) {
        PreviousSource bratlon(sources.bratlon);
        if (bratlon.countRows(u"Select tipo_programa from opciones where tipo_programa = ?"_s,
                              {typeInBratlon(state.TipoPrograma)})
            > 0)
            state.hayMigracion = true;
    } else if (state.TipoPrograma.info().migratesFromGestion
               && PreviousSource::Presente(sources.testGestion)) {
        state.hayMigracion = true;
    }
}
