#include "app/FormRegistry.h"

#include "components/Environment.h"
#include "gui/ProgramWindows.h"
#include "login/ui/FrmContrasena.h"
#include "login/ui/FrmContrasenaKMO.h"
#include "menu/ui/FrmPrincipal.h"
#include "menu/ui/FrmPrincipalKMO.h"
#include "startup/ui/FrmAceptarActualizaciones.h"
#include "startup/ui/FrmAvisoConexion.h"

void registerForms(ProgramWindows& windows, Environment& environment)
{
    Environment* e = &environment;
    windows.registerWith(Form::Contrasena, [e] { return createFrmContrasena(*e); });
    windows.registerWith(Form::ContrasenaKMO, [e] { return createFrmContrasenaKMO(*e); });
    windows.registerWith(Form::Principal, [e] { return createFrmPrincipal(*e); });
    windows.registerWith(Form::PrincipalKMO, [e] { return createFrmPrincipalKMO(*e); });
    windows.registerConnectionNotice([e](bool kmo) { showConnectionNotice(*e, kmo); });
    windows.registerAcceptUpdates([e] { showAcceptUpdates(*e); });
}
