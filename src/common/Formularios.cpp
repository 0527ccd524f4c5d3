#include "common/Formularios.h"

#include "common/ProgramType.h"

using namespace Qt::StringLiterals;

QString nombreFormulario(Formulario formulario)
{
    switch (formulario) {
    case Formulario::Contrasena:
        return u"frmContraseña"_s;
    case Formulario::ContrasenaKMO:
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
    return programTypeInfo(tipoPrograma).reducedMenuAfterLogin ? Formulario::PrincipalKMO
                                                               : Formulario::Principal;
}

Formulario MenuSinContrasena(const QString& tipoPrograma)
{
    return programTypeInfo(tipoPrograma).reducedMenuWithoutPassword ? Formulario::PrincipalKMO
                                                                    : Formulario::Principal;
}

Formulario LoginDesdeMenu(Formulario menu, const QString& tipoPrograma)
{
    if (menu == Formulario::PrincipalKMO && programTypeInfo(tipoPrograma).reducedMenuAfterLogin)
        return Formulario::ContrasenaKMO;
    return Formulario::Contrasena;
}
