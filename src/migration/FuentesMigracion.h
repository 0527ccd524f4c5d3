#pragma once

#include "common/InstallationSettings.h"
#include "migration/OrigenAnterior.h"

#include <QString>

// Connection strings of the earlier programs' data sources, with the shared
// password of the installation (a secret: never logged or shown).
struct FuentesMigracion
{
    explicit FuentesMigracion(const InstallationSettings& ajustes)
        : bratlon(
            OrigenAnterior::CadenaConexion(QStringLiteral("Bratlon"), ajustes.secretSharedSourcePassword()))
        , gestionPrueba(
              OrigenAnterior::CadenaConexion(QStringLiteral("gestion"), ajustes.secretSharedSourcePassword()))
        , gestion(
              OrigenAnterior::CadenaConexion(QStringLiteral("Gestion"), ajustes.secretSharedSourcePassword()))
    { }

    // The network edition.
    QString bratlon;
    // The clinics program, as its presence is tested and as it is opened to count.
    QString gestionPrueba;
    QString gestion;
};
