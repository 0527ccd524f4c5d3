#include "app/RegistroFormularios.h"

#include "components/Entorno.h"
#include "gui/ProgramaVentanas.h"
#include "login/ui/FrmContrasena.h"
#include "login/ui/FrmContrasenaKMO.h"
#include "menu/ui/FrmPrincipal.h"
#include "menu/ui/FrmPrincipalKMO.h"
#include "startup/ui/FrmAceptarActualizaciones.h"
#include "startup/ui/FrmAvisoConexion.h"

void RegistrarFormularios(ProgramaVentanas& ventanas, Entorno& entorno)
{
    Entorno* e = &entorno;
    ventanas.registrar(Formulario::Contrasena, [e] { return CrearFrmContrasena(*e); });
    ventanas.registrar(Formulario::ContrasenaKMO, [e] { return CrearFrmContrasenaKMO(*e); });
    ventanas.registrar(Formulario::Principal, [e] { return CrearFrmPrincipal(*e); });
    ventanas.registrar(Formulario::PrincipalKMO, [e] { return CrearFrmPrincipalKMO(*e); });
    ventanas.registrarAvisoConexion([e](bool kmo) { MostrarAvisoConexion(*e, kmo); });
    ventanas.registrarAceptarActualizaciones([e] { MostrarAceptarActualizaciones(*e); });
}
