#include "upkeep/ActualizarEstructura.h"

#include "common/LogCategories.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "upkeep/UpgradeCatalogue.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool conditionHolds(Connection& connection, const UpgradeStep& step, ProgramType tipoPrograma)
{
    switch (step.condition) {
    case StepCondition::Always:
        return true;
    case StepCondition::ProgramTypes:
        return selectsProgramType(step, tipoPrograma);
    case StepCondition::QuintrelCheck:
        return ComprobacionQuintrelActiva(connection);
    }
    return false;
}

// The table of a "Select <field> from <table>" probe.
QString probedTable(QStringView probe)
{
    const qsizetype from = probe.lastIndexOf(u" from "_s, -1, Qt::CaseInsensitive);
    return probe.mid(from + 6).trimmed().toString();
}

// Asks the database whether the step has work to do; one probe that reads no rows.
bool stepActs(Connection& connection, const UpgradeStep& step)
{
    const QString probe = step.probe.toString();
    switch (step.kind) {
    case StepKind::Column:
    case StepKind::Table:
        return !connection.opens(probe);
    case StepKind::Row:
        try {
            return connection.countRows(probe) == 0;
        } catch (const DbError&) {
            return true; // the insert then fails harmlessly when the table is missing
        }
    case StepKind::Type: {
        const auto info = connection.columnInfo(probedTable(step.probe), step.field.toString());
        return info && info->isLongInteger;
    }
    case StepKind::Size: {
        const auto info = connection.columnInfo(probedTable(step.probe), step.field.toString());
        return info && info->textSize == step.size;
    }
    case StepKind::Procedure:
        break;
    }
    return false;
}

// A step that failed because of the machine (a full disk, a lost connection)
// is not absorbed: the steps after it would run on a database the failure may
// have left outside its transaction, one by one and out of order. The upgrade
// ends there; the next start probes again and goes on from that step.
void endIfMachineFault(const UpgradeStep& step, const DbError& e)
{
    if (e.machineCause().isEmpty())
        return;
    throw Error(u"No se ha podido actualizar la base de datos: "_s + e.machineCause() + u" (paso "_s
                + QString::number(step.number)
                + u"). La actualización se ha detenido sin seguir con los pasos siguientes; continuará en el "
                  u"próximo arranque, cuando se haya resuelto el problema.\n\nDetalle: "_s
                + e.text());
}

// Runs a schema step inside its own error trap, as one transaction, so that a
// start killed half-way leaves the step either whole or not begun. The
// follow-ups run only after the main action succeeded in this run, so that a
// delete or an update never touches a table or column that was already there;
// a failing follow-up is absorbed and the next one still runs.
void runSchemaStep(Connection& connection, const UpgradeStep& step, UpgradeProcedures& procedures,
                   std::vector<UpgradeStepError>& errors, const UpgradeObserver& observer,
                   const BeforeSchemaChange& beforeSchemaChange)
{
    try {
        if (!stepActs(connection, step))
            return;
        if (beforeSchemaChange)
            beforeSchemaChange();
        Transaction transaction(connection);
        connection.execute(step.statements[0].toString());
        for (std::size_t i = 1; i < step.statements.size(); ++i) {
            if (step.statements[i].isEmpty())
                continue;
            try {
                connection.execute(step.statements[i].toString());
            } catch (const DbError& e) {
                endIfMachineFault(step, e);
                errors.push_back({step.number, e.text()});
            }
        }
        if (step.procedure) {
            try {
                procedures.run(*step.procedure);
            } catch (const DbError& e) {
                endIfMachineFault(step, e);
                errors.push_back({step.number, e.text()});
            }
        }
        transaction.commit();
    } catch (const DbError& e) {
        endIfMachineFault(step, e);
        errors.push_back({step.number, e.text()});
        return;
    }
    if (observer)
        observer(step);
}

} // namespace

bool ComprobacionQuintrelActiva(Connection& connection)
{
    return connection.countRows(u"Select datoa,indice from relaciones_fijas where indice = "
                                u"'Comprobacion_Quintrel' and datoa='SI'"_s)
        == 1;
}

std::vector<UpgradeStepError> runUpgradeSteps(Connection& connection, ProgramType tipoPrograma,
                                              UpgradeProcedures& procedures,
                                              std::span<const UpgradeStep> steps,
                                              const UpgradeObserver& observer,
                                              const BeforeSchemaChange& beforeSchemaChange)
{
    std::vector<UpgradeStepError> errors;
    // Each step that acted or failed is on record; procedures run at every
    // start, and are only traced.
    const auto logged = [&observer](const UpgradeStep& step) {
        if (step.kind == StepKind::Procedure)
            qCDebug(lcUpkeep) << "Paso" << step.number << "de la actualización: procedimiento hecho";
        else
            qCInfo(lcUpkeep) << "Paso" << step.number << "de la actualización: aplicado";
        if (observer)
            observer(step);
    };
    try {
        for (const UpgradeStep& step : steps) {
            if (!conditionHolds(connection, step, tipoPrograma))
                continue;
            const std::size_t absorbed = errors.size();
            if (step.kind == StepKind::Procedure) {
                Transaction transaction(connection);
                procedures.run(*step.procedure);
                transaction.commit();
                logged(step);
            } else {
                runSchemaStep(connection, step, procedures, errors, logged, beforeSchemaChange);
            }
            for (std::size_t i = absorbed; i < errors.size(); ++i)
                qCWarning(lcUpkeep).noquote().nospace()
                    << u"Paso %1 de la actualización: no aplicado (%2)"_s.arg(errors[i].step)
                           .arg(errors[i].text);
        }
    } catch (const Error& e) {
        qCCritical(lcUpkeep).noquote().nospace()
            << u"Actualización de la estructura detenida: "_s << e.text();
        throw;
    }
    return errors;
}

std::vector<int> pendingSteps(Connection& connection, ProgramType tipoPrograma)
{
    std::vector<int> pending;
    for (const UpgradeStep& step : upgradeCatalogue()) {
        if (step.kind == StepKind::Procedure || !conditionHolds(connection, step, tipoPrograma))
            continue;
        bool acts = false;
        try {
            acts = stepActs(connection, step);
        } catch (const DbError&) {
            acts = true; // the step would meet the same error and be tried
        }
        if (acts)
            pending.push_back(step.number);
    }
    return pending;
}

std::vector<UpgradeStepError> ActualizarEstructura(Connection& connection, ProgramType tipoPrograma,
                                                   UpgradeProcedures& procedures,
                                                   const UpgradeObserver& observer,
                                                   const BeforeSchemaChange& beforeSchemaChange)
{
    return runUpgradeSteps(connection, tipoPrograma, procedures, upgradeCatalogue(), observer,
                           beforeSchemaChange);
}
