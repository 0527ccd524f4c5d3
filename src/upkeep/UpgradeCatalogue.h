#pragma once

#include "upkeep/UpgradeStep.h"

#include <span>

// Every step of the schema upgrade, in the order in which it runs.
std::span<const UpgradeStep> upgradeCatalogue();
