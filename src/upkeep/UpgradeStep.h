#pragma once

#include "common/ProgramType.h"
#include "upkeep/UpgradeProcedures.h"

#include <QStringView>

#include <array>
#include <optional>

// When a step runs.
enum class StepCondition
{
    Always,
    ProgramTypes, // the program type is in the group UpgradeStep::typeGroup
    QuintrelCheck, // ComprobacionQuintrelActiva() is true
};

// How a step decides whether it acts.
enum class StepKind
{
    Column, // the probe fails to open
    Table, // the probe fails to open
    Row, // the probe counts no row, or fails
    Type, // the probe's field is a 4-byte integer
    Size, // the probe's field is a text of exactly `size` characters
    Procedure, // always; runs `procedure` outside any error trap
};

// One step of the schema upgrade. Texts are the program's own statements in
// the Jet dialect, sent exactly as written (the data layer translates them).
struct UpgradeStep
{
    int number = 0;
    StepCondition condition = StepCondition::Always;
    UpgradeGroup typeGroup {};
    StepKind kind = StepKind::Procedure;
    // "Select <field> from <table>": type and size steps read the metadata of
    // `field` in the table named after "from".
    QStringView probe;
    QStringView field;
    int size = 0;
    // Main action, then the follow-up statements (empty ones are none).
    std::array<QStringView, 2> statements;
    // A procedure step's procedure, or, for a schema step, a follow-up that
    // runs after the follow-up statements inside the step's error trap.
    std::optional<UpgradeProcedure> procedure;
};
