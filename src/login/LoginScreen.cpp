#include "login/LoginScreen.h"

#include "common/ProductInfo.h"
#include "common/ProgramType.h"

using namespace Qt::StringLiterals;

QString loginTypeTitle(ProgramType tipoPrograma)
{
    return programTypeText(tipoPrograma.info().loginTitle);
}

QString windowTypeName(ProgramType tipoPrograma)
{
    return programTypeText(tipoPrograma.info().loginWindowName, tipoPrograma.code());
}

QString loginWindowTitle(ProgramType tipoPrograma, const QString& fechaActualizacion,
                         const ProductVersion& version)
{
    return QString::fromUtf16(kMakerName) + u" - "_s + windowTypeName(tipoPrograma) + u" - "_s
        + fechaActualizacion.right(4) + u" - "_s + QString::number(version.major) + u'.'
        + QString::number(version.minor) + u'.' + QString::number(version.revision);
}
