#pragma once

class ColourScheme;
class Connection;
class SuiteUtil;
struct RunState;

// Refreshes RunState::ColoresEmpleados, the four default employee tile colours
// of the colour scheme in force: for each slot 0..3 the current scheme number
// from the suite utility, then TileColour1..TileColour4 of that scheme.
void CargarColoresEmpleados(Connection& conn, RunState& state, SuiteUtil& suite, ColourScheme& colours);
