#pragma once

#include "common/InstallationSettings.h"
#include "migration/PreviousSource.h"

#include <QString>

// Connection strings of the earlier programs' data sources, with the shared
// password of the installation (a secret: never logged or shown).
struct MigrationSources
{
    explicit MigrationSources(const InstallationSettings& settings)
        : bratlon(PreviousSource::connectionString(QStringLiteral("Bratlon"),
                                                   settings.secretSharedSourcePassword()))
        , testGestion(PreviousSource::connectionString(QStringLiteral("gestion"),
                                                       settings.secretSharedSourcePassword()))
        , gestion(PreviousSource::connectionString(QStringLiteral("Gestion"),
                                                   settings.secretSharedSourcePassword()))
    { }

    // The network edition.
    QString bratlon;
    // The clinics program, as its presence is tested and as it is opened to count.
    QString testGestion;
    QString gestion;
};
