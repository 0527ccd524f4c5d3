#include "startup/ConsoleUpgrade.h"

#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "db/WorkstationLock.h"
#include "upkeep/ActualizarEstructura.h"
#include "upkeep/UpgradeProcedureSet.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

int upgradeInConsole(Connection& conn, const QString& type, const InstallationSettings& settings,
                     QTextStream& output, QTextStream& errors, const BeforeSchemaChange& beforeChange)
{
    try {
        WorkstationLock lock(conn, settings.sharedLockWait());
        UpgradeProcedureSet procedures(conn, type);
        int actuaron = 0;
        const auto absorbed = ActualizarEstructura(
            conn, type, procedures,
            [&](const UpgradeStep& step) {
                if (step.kind == StepKind::Procedure)
                    return;
                ++actuaron;
                output << u"Paso "_s << step.number << u" de la actualización: aplicado"_s << Qt::endl;
            },
            beforeChange);
        for (const UpgradeStepError& e : absorbed)
            output << u"Paso "_s << e.step << u" de la actualización: no aplicado ("_s << e.text << u")"_s
                   << Qt::endl;
        lock.release();
        output << u"Actualización de la estructura terminada: "_s << actuaron << u" pasos aplicados"_s
               << Qt::endl;
    } catch (const Error& e) {
        errors << e.userText() << Qt::endl;
        return 1;
    }
    return 0;
}
