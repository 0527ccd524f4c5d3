#include "startup/ConsoleUpgrade.h"

#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "db/WorkstationLock.h"
#include "upkeep/ActualizarEstructura.h"
#include "upkeep/UpgradeProcedureSet.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

QString consoleText(const Error& error)
{
    return error.userText().replace(u"\n\n"_s, u"\n"_s);
}

int upgradeInConsole(Connection& conn, ProgramType type, const InstallationSettings& settings,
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
            output << u"Paso "_s << e.step
                   << u" de la actualización: no aplicado (error en la base de datos; "_s
                   << u"detalle técnico: "_s << e.text << u")"_s << Qt::endl;
        lock.release();
        output << u"Actualización de la estructura terminada: "_s << actuaron << u" pasos aplicados"_s
               << Qt::endl;
    } catch (const Error& e) {
        errors << consoleText(e) << Qt::endl;
        return 1;
    }
    return 0;
}
