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

Form menuAfterLogin(const QString& tipoPrograma)
{
    return programTypeInfo(tipoPrograma).reducedMenuAfterLogin ? Form::PrincipalKMO : Form::Principal;
}

Form menuWithoutPassword(const QString& tipoPrograma)
{
    return programTypeInfo(tipoPrograma).reducedMenuWithoutPassword ? Form::PrincipalKMO : Form::Principal;
}

Form loginFromMenu(Form menu, const QString& tipoPrograma)
{
    if (menu == Form::PrincipalKMO && programTypeInfo(tipoPrograma).reducedMenuAfterLogin)
        return Form::ContrasenaKMO;
    return Form::Contrasena;
}
