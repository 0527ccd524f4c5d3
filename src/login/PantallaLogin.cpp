#include "login/PantallaLogin.h"

#include "common/ProductInfo.h"
#include "common/ProgramType.h"

using namespace Qt::StringLiterals;

QString TituloTipoLogin(const QString& tipoPrograma)
{
    return programTypeText(programTypeInfo(tipoPrograma).loginTitle);
}

QString NombreTipoVentana(const QString& tipoPrograma)
{
    return programTypeText(programTypeInfo(tipoPrograma).loginWindowName, tipoPrograma);
}

QString TituloVentanaLogin(const QString& tipoPrograma, const QString& fechaActualizacion,
                           const ProductVersion& version)
{
    return QString::fromUtf16(kNombreFabricante) + u" - "_s + NombreTipoVentana(tipoPrograma) + u" - "_s
        + fechaActualizacion.right(4) + u" - "_s + QString::number(version.major) + u'.'
        + QString::number(version.minor) + u'.' + QString::number(version.revision);
}
