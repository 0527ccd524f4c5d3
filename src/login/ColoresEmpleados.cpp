#include "login/ColoresEmpleados.h"

#include "common/RunState.h"
#include "components/ColourScheme.h"
#include "components/SuiteUtil.h"

std::array<QString, 4> employeeColours(Connection& conn, SuiteUtil& suite, ColourScheme& colours)
{
    // Each slot asks for the scheme in force, as the scheme may be changed
    // by the suite between the calls.
    std::array<QString, 4> result;
    result[0] = colours.TileColour1(conn, suite.ColourSchemeNumber(conn));
    result[1] = colours.TileColour2(conn, suite.ColourSchemeNumber(conn));
    result[2] = colours.TileColour3(conn, suite.ColourSchemeNumber(conn));
    result[3] = colours.TileColour4(conn, suite.ColourSchemeNumber(conn));
    return result;
}

void CargarColoresEmpleados(Connection& conn, RunState& state, SuiteUtil& suite, ColourScheme& colours)
{
    state.ColoresEmpleados = employeeColours(conn, suite, colours);
}
