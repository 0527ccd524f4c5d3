#pragma once

#include <QString>

#include <array>

class ColourScheme;
class Connection;
class SuiteUtil;
struct RunState;

// The four default employee tile colours of the colour scheme in force: for
// each slot 0..3 the current scheme number from the suite utility, then
// TileColour1..TileColour4 of that scheme.
std::array<QString, 4> employeeColours(Connection& conn, SuiteUtil& suite, ColourScheme& colours);
// Fills RunState::ColoresEmpleados with them at the start.
void CargarColoresEmpleados(Connection& conn, RunState& state, SuiteUtil& suite, ColourScheme& colours);
