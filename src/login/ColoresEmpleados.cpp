#include "login/ColoresEmpleados.h"

#include "common/RunState.h"
#include "components/ColourScheme.h"
#include "components/SuiteUtil.h"

void CargarColoresEmpleados(Connection& conn, RunState& state, SuiteUtil& suite, ColourScheme& colours)
{
    // Each slot asks for the scheme in force, as the scheme may be changed
    // by the suite between the calls.
    state.ColoresEmpleados[0] = colours.TileColour1(conn, suite.ColourSchemeNumber(conn));
    state.ColoresEmpleados[1] = colours.TileColour2(conn, suite.ColourSchemeNumber(conn));
    state.ColoresEmpleados[2] = colours.TileColour3(conn, suite.ColourSchemeNumber(conn));
    state.ColoresEmpleados[3] = colours.TileColour4(conn, suite.ColourSchemeNumber(conn));
}
