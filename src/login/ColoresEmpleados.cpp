#include "login/ColoresEmpleados.h"

#include "common/RunState.h"
#include "components/ColourScheme.h"
#include "components/SuiteUtil.h"

void CargarColoresEmpleados(Connection& conexion, RunState& estado, SuiteUtil& suite, ColourScheme& colores)
{
    // Each slot asks for the scheme in force, as the scheme may be changed
    // by the suite between the calls.
    estado.ColoresEmpleados[0] = colores.TileColour1(conexion, suite.ColourSchemeNumber(conexion));
    estado.ColoresEmpleados[1] = colores.TileColour2(conexion, suite.ColourSchemeNumber(conexion));
    estado.ColoresEmpleados[2] = colores.TileColour3(conexion, suite.ColourSchemeNumber(conexion));
    estado.ColoresEmpleados[3] = colores.TileColour4(conexion, suite.ColourSchemeNumber(conexion));
}
