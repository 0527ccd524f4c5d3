#include "app/FormRegistry.h"

#include "components/Environment.h"
#include "gui/ProgramWindows.h"
#include "login/ui/FrmContrasena.h"
#include "login/ui/FrmContrasenaKMO.h"
#include "menu/ui/FrmPrincipal.h"
#include "menu/ui/FrmPrincipalKMO.h"
#include "startup/ui/FrmAceptarActualizaciones.h"
#include "startup/ui/FrmAvisoConexion.h"

void registerForms(ProgramWindows& ventanas, Environment& environment)
{
    Environment* e = &environment;
    ventanas.registrar(Form::Contrasena, [e] { return createFrmContrasena(*e); });
    ventanas.registrar(Form::ContrasenaKMO, [e] { return createFrmContrasenaKMO(*e); });
    ventanas.registrar(Form::Principal, [e] { return createFrmPrincipal(*e); });
    ventanas.registrar(Form::PrincipalKMO, [e] { return createFrmPrincipalKMO(*e); });
    ventanas.registerConnectionNotice([e](bool kmo) { showConnectionNotice(*e, kmo); });
    ventanas.registerAcceptUpdates([e] { showAcceptUpdates(*e); });
}
