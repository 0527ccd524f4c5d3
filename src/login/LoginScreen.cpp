#include "login/LoginScreen.h"

#include "common/ProductInfo.h"
#include "common/ProgramType.h"

using namespace Qt::StringLiterals;

QString loginTypeTitle(const QString& tipoPrograma)
{
    return programTypeText(programTypeInfo(tipoPrograma).loginTitle);
}

QString windowTypeName(const QString& tipoPrograma)
{
    return programTypeText(programTypeInfo(tipoPrograma).loginWindowName, tipoPrograma);
}

QString loginWindowTitle(const QString& tipoPrograma, const QString& fechaActualizacion,
                         const ProductVersion& version)
{
    return QString::fromUtf16(kMakerName) + u" - "_s + windowTypeName(tipoPrograma) + u" - "_s
        + fechaActualizacion.right(4) + u" - "_s + QString::number(version.major) + u'.'
        + QString::number(version.minor) + u'.' + QString::number(version.revision);
}
