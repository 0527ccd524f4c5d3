#include "startup/Regional.h"

#include "common/FileHelpers.h"
#include "common/RunState.h"
#include "db/Connection.h"
#include "platform/Platform.h"
#include "startup/TerminalSettings.h"

using namespace Qt::StringLiterals;

void ConfigurarFormatoFecha(Platform& platform)
{
    if (platform.regionalSettings.setShortDateFormat(u"dd/MM/yyyy"_s))
        platform.regionalSettings.broadcastSettingsChange();
}

void CargarPais(Connection& connection, RunState& state)
{
    state.BanderaPais.clear();
    const QueryResult flag = connection.query(u"Select bandera from configuracionregional"_s);
    if (!flag.isEmpty()) {
        const QString path = fieldText(flag.value(0, u"bandera"_s), u"configuracionregional"_s, u"bandera"_s);
        state.BanderaPais = ExisteArchivo(path) > 0 ? path : QString();
    }
    const QueryResult name = connection.query(u"Select nombre from configuracionregional"_s);
    state.NombrePais = name.isEmpty()
        ? QString()
        : fieldText(name.value(0, u"nombre"_s), u"configuracionregional"_s, u"nombre"_s);
}
