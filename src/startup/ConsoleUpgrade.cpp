#include "startup/ConsoleUpgrade.h"

#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "db/WorkstationLock.h"
#include "upkeep/ActualizarEstructura.h"
#include "upkeep/UpgradeProcedureSet.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

int upgradeInConsole(Connection& conexion, const QString& tipo, const InstallationSettings& ajustes,
                     QTextStream& salida, QTextStream& errores, const BeforeSchemaChange& antesDeCambiar)
{
    try {
        WorkstationLock bloqueo(conexion, ajustes.sharedLockWait());
        UpgradeProcedureSet procedimientos(conexion, tipo);
        int actuaron = 0;
        const auto absorbidos = ActualizarEstructura(
            conexion, tipo, procedimientos,
            [&](const UpgradeStep& paso) {
                if (paso.kind == StepKind::Procedure)
                    return;
                ++actuaron;
                salida << u"Paso "_s << paso.number << u" de la actualización: aplicado"_s << Qt::endl;
            },
            antesDeCambiar);
        for (const UpgradeStepError& e : absorbidos)
            salida << u"Paso "_s << e.step << u" de la actualización: no aplicado ("_s << e.text << u")"_s
                   << Qt::endl;
        bloqueo.release();
        salida << u"Actualización de la estructura terminada: "_s << actuaron << u" pasos aplicados"_s
               << Qt::endl;
    } catch (const Error& e) {
        errores << e.userText() << Qt::endl;
        return 1;
    }
    return 0;
}
