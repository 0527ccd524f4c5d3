#include "common/Forms.h"

#include "common/ProgramType.h"

using namespace Qt::StringLiterals;

QString formName(Form form)
{
    switch (form) {
    case Form::Contrasena:
        return u"frmContraseña"_s;
    case Form::ContrasenaKMO:
        return u"frmContraseñaKMO"_s;
    case Form::Principal:
        return u"frmPrincipal"_s;
    case Form::PrincipalKMO:
        return u"frmPrincipalKMO"_s;
    }
    return {};
}

Form menuAfterLogin(ProgramType type)
{
    return type.info().reducedMenuAfterLogin ? Form::PrincipalKMO : Form::Principal;
}

Form menuWithoutPassword(ProgramType type)
{
    return type.info().reducedMenuWithoutPassword ? Form::PrincipalKMO : Form::Principal;
}

Form loginFromMenu(Form menu, ProgramType type)
{
    if (menu == Form::PrincipalKMO && type.info().reducedMenuAfterLogin)
        return Form::ContrasenaKMO;
    return Form::Contrasena;
}
