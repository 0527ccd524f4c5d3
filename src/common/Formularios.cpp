#include "common/Formularios.h"

#include "common/ProgramType.h"

using namespace Qt::StringLiterals;

QString nombreFormulario(Formulario formulario)
{
    switch (formulario) {
    case Formulario::Contraseña:
        return u"frmContraseña"_s;
    case Formulario::ContraseñaKMO:
        return u"frmContraseñaKMO"_s;
    case Formulario::Principal:
        return u"frmPrincipal"_s;
    case Formulario::PrincipalKMO:
        return u"frmPrincipalKMO"_s;
    }
    return {};
}

Formulario MenuTrasLogin(const QString& tipoPrograma)
{
    return programTypeInfo(tipoPrograma).reducedMenuAfterLogin ? Formulario::PrincipalKMO : Formulario::Principal;
}

Formulario MenuSinContraseña(const QString& tipoPrograma)
{
    return programTypeInfo(tipoPrograma).reducedMenuWithoutPassword ? Formulario::PrincipalKMO
                                                                    : Formulario::Principal;
}

Formulario LoginDesdeMenu(Formulario menu, const QString& tipoPrograma)
{
    if (menu == Formulario::PrincipalKMO && programTypeInfo(tipoPrograma).reducedMenuAfterLogin)
        return Formulario::ContraseñaKMO;
    return Formulario::Contraseña;
}
