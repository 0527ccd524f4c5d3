#include "startup/Regional.h"

#include "common/FileHelpers.h"
#include "common/RunState.h"
#include "db/Connection.h"
#include "platform/Platform.h"
#include "startup/TerminalSettings.h"

using namespace Qt::StringLiterals;

void ConfigurarFormatoFecha(Platform& platform)
{
    if (platform.regional.setShortDateFormat(u"dd/MM/yyyy"_s))
        platform.regional.broadcastSettingsChange();
}

void CargarPais(Connection& connection, RunState& estado)
{
    estado.BanderaPais.clear();
    const QueryResult bandera = connection.query(u"Select bandera from configuracionregional"_s);
    if (!bandera.isEmpty()) {
        const QString ruta
            = fieldText(bandera.value(0, u"bandera"_s), u"configuracionregional"_s, u"bandera"_s);
        estado.BanderaPais = ExisteArchivo(ruta) > 0 ? ruta : QString();
    }
    const QueryResult nombre = connection.query(u"Select nombre from configuracionregional"_s);
    estado.NombrePais = nombre.isEmpty()
        ? QString()
        : fieldText(nombre.value(0, u"nombre"_s), u"configuracionregional"_s, u"nombre"_s);
}
