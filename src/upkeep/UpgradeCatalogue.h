#pragma once

#include "common/ProgramType.h"
#include "upkeep/UpgradeStep.h"

#include <span>

// Every step of the schema upgrade, in the order in which it runs.
std::span<const UpgradeStep> upgradeCatalogue();

// Whether `step` is kept for some program types and `programType` (a code) is
// one of them.
bool selectsProgramType(const UpgradeStep& step, ProgramType programType);
