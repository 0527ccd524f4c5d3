#include "startup/TerminalSettings.h"

#include "common/Error.h"
#include "common/FileHelpers.h"
#include "common/ProgramPaths.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/SuiteUtil.h"
#include "db/Connection.h"
#include "platform/Platform.h"
#include "upkeep/DefaultData.h"
#include "upkeep/Multitienda.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool booleanValue(const QVariant& valor, const QString& tabla, const QString& campo)
{
    if (valor.isNull())
        throw emptyFieldError(tabla, campo);
    return valor.toBool();
}

// The leading number of a version piece, 0 when it has none.
double numeroInicial(const QString& pieza)
{
    const QString texto = pieza.trimmed();
    qsizetype n = 0;
    while (n < texto.size() && texto.at(n).isDigit() && texto.at(n).unicode() < 128)
        ++n;
    return n == 0 ? 0.0 : texto.left(n).toDouble();
}

QString versionConPuntos(const ProductVersion& version)
{
    return u"%1.%2.%3"_s.arg(version.major).arg(version.minor).arg(version.revision);
}

QString hoy(const Platform& platform)
{
    return platform.clock.now().date().toString(u"dd/MM/yyyy"_s);
}

} // namespace

Error emptyFieldError(const QString& tabla, const QString& campo)
{
    return Error(u"Uso no válido de Null: el campo %1 de la tabla %2 está vacío."_s.arg(campo, tabla));
}

QString fieldText(const QVariant& valor, const QString& tabla, const QString& campo)
{
    if (valor.isNull())
        throw emptyFieldError(tabla, campo);
    return valor.toString();
}

std::int16_t newTerminalColour(const QString& tipoPrograma)
{
    return programTypeInfo(tipoPrograma).newTerminalColour;
}

QString shortcutLabel(const QString& tipoPrograma)
{
    return programTypeText(programTypeInfo(tipoPrograma).shortcutLabel);
}

QString joinedVersion(const ProductVersion& version)
{
    return QString::number(version.major) + QString::number(version.minor)
        + QString::number(version.revision);
}

QString savedDottedVersion(const QString& guardada)
{
    const QString s = guardada.isEmpty() ? u"0000"_s : guardada;
    const QString v = s.section(u'|', 0, 0);
    if (v.size() > 4)
        return v.left(2) + u'.' + v.mid(2, 2) + u'.' + v.right(1);
    return v.left(2) + u'.' + v.mid(2, 1) + u'.' + v.right(1);
}

bool CompararVersiones(const QString& actual, const QString& guardada)
{
    const QStringList a = actual.split(u'.');
    const QStringList g = guardada.split(u'.');
    const auto pieza = [](const QStringList& piezas, qsizetype i) {
        return i < piezas.size() ? numeroInicial(piezas.at(i)) : 0.0;
    };
    for (qsizetype i = 0; i < 2; ++i) {
        if (pieza(a, i) > pieza(g, i))
            return true;
        if (pieza(a, i) < pieza(g, i))
            return false;
    }
    return pieza(a, 2) > pieza(g, 2);
}

QString NumeroNuevoTerminal(Connection& connection)
{
    const qint64 n = connection.countRows(u"Select * from opciones_terminal"_s);
    return n == 0 ? u"1"_s : QString::number(n + 1);
}

void CargarTerminal(Connection& connection, RunState& estado, Platform& platform)
{
    const QueryResult r = connection.query(
        u"Select AnimacionesActivas, Version from opciones_terminal where identificador = ?"_s,
        {estado.IdentificadorTerminal});
    const ProductVersion version = platform.product.version();

    if (r.isEmpty()) {
        // A new terminal; AnimacionesActivas of the run stays false until the next start.
        // Its row and its appointment-book rows are written together or not at all.
        Transaction transaccion(connection);
        const QString terminal = NumeroNuevoTerminal(connection);
        const QSizeF pantalla = platform.screen.sizeTwips();
        connection.execute(
            u"insert into opciones_terminal (identificador, terminal, ColorPredefinido, Tipo_Letra, "
            u"Aumento_X, "
            "Aumento_Y, Version, fechaactualizacion, AnimacionesActivas, id_color) values (?,?,?,?,?,?,?,?,?,?)"_s,
            {estado.IdentificadorTerminal, terminal, true, 1, static_cast<float>(pantalla.width()),
             static_cast<float>(pantalla.height() - kNewTerminalHeightMargin), joinedVersion(version),
             hoy(platform), true, newTerminalColour(estado.TipoPrograma)});
        CargarAgendaTerminal(connection, terminal);
        transaccion.commit();
        return;
    }

    estado.AnimacionesActivas
        = booleanValue(r.value(0, u"AnimacionesActivas"_s), u"opciones_terminal"_s, u"AnimacionesActivas"_s);
    const QString guardada = r.value(0, u"Version"_s).toString();
    if (!CompararVersiones(versionConPuntos(version), savedDottedVersion(guardada)))
        return;
    const QString mayor = guardada.isEmpty() ? u"00"_s : guardada.left(2);
    if (mayor != QString::number(version.major))
        RenombrarAccesoDirecto(estado, platform);
    connection.execute(
        u"update opciones_terminal set Version = ?, fechaactualizacion = ? where identificador = ?"_s,
        {joinedVersion(version), hoy(platform), estado.IdentificadorTerminal});
}

void RepararTamanoTerminal(Connection& connection, const RunState& estado, const Platform& platform)
{
    const QString condicion = u" where identificador = ? and (aumento_x = 0 or aumento_y = 0)"_s;
    if (connection
            .query(u"select aumento_x,aumento_y from opciones_terminal"_s + condicion,
                   {estado.IdentificadorTerminal})
            .isEmpty())
        return;
    const QSizeF pantalla = platform.screen.sizeTwips();
    connection.execute(u"update opciones_terminal set Aumento_X = ?, Aumento_Y = ?"_s + condicion,
                       {static_cast<float>(pantalla.width()),
                        static_cast<float>(pantalla.height() - kNewTerminalHeightMargin),
                        estado.IdentificadorTerminal});
}

void RenombrarAccesoDirecto(const RunState& estado, Platform& platform)
{
    try {
        const QString escritorio = platform.shell.desktopFolder();
        if (escritorio.isEmpty())
            return;
        const QString etiqueta = shortcutLabel(estado.TipoPrograma);
        const int anio = platform.clock.now().date().year();
        const QString anterior
            = ProgramPaths::resolve(escritorio, etiqueta + QString::number(anio - 1) + u".desktop"_s);
        const QString nuevo
            = ProgramPaths::resolve(escritorio, etiqueta + QString::number(anio) + u".desktop"_s);
        QFile::rename(anterior, nuevo);
    } catch (...) {
        // A shortcut that cannot be renamed stays as it is.
    }
}

void CargarOpciones(Connection& connection, RunState& estado, Platform& platform, SuiteUtil& suite)
{
    const QueryResult opciones = connection.query(u"Select * from opciones"_s);
    if (!opciones.isEmpty()) {
        estado.NombreEmpresa = fieldText(opciones.value(0, u"nombre"_s), u"opciones"_s, u"nombre"_s);
        const QVariant logo = opciones.value(0, u"logo"_s);
        if (logo.isNull()) {
            estado.LogoEmpresa.clear();
            connection.execute(u"update opciones set logo = ''"_s);
        } else {
            estado.LogoEmpresa = logo.toString();
        }
        estado.PedirContrasena = opciones.value(0, u"pedircontraseña"_s).toBool();
        estado.UsarColoresEmpleados = booleanValue(opciones.value(0, u"utilizacolores_empleados"_s),
                                                   u"opciones"_s, u"utilizacolores_empleados"_s);
    }

    const QueryResult terminal = connection.query(
        u"Select empleado from opciones_terminal where identificador = ?"_s, {estado.IdentificadorTerminal});
    if (!terminal.isEmpty()) {
        const QVariant empleado = terminal.value(0, u"empleado"_s);
        if (empleado.isNull())
            throw emptyFieldError(u"opciones_terminal"_s, u"empleado"_s);
        estado.EmpleadoActual = empleado.toInt();
    }

    estado.NombreTienda = u"Tienda"_s;

    // The target size never exceeds the screen; the stored value stays as it is.
    const QSizeF pantalla = platform.screen.sizeTwips();
    estado.AnchoDestino = std::min(suite.TargetWidth(connection), pantalla.width());
    estado.AltoDestino = std::min(suite.TargetHeight(connection), pantalla.height());

    estado.AnchoReferencia = 15360;
    estado.AltoReferencia = 11085;

    estado.TipoLetra = suite.FontSetting(connection);
    estado.EsquemaColor = suite.ColourSchemeNumber(connection);

    estado.NombreVentanaPropia = u"Portalyx"_s;

    ComprobarPlantillaTicket(connection, estado);
    ComprobarIntervaloAgenda(connection);
    CargarMultitienda(connection, estado);
    CrearTablasTiendas(connection, estado);
    CargarFechaActualizacion(connection, estado);
}

void CargarMultitienda(Connection& connection, RunState& estado)
{
    estado.NombreTienda.clear();
    estado.Multitienda = false;
    const QueryResult r = connection.query(u"Select multitienda, nombretienda from opciones"_s);
    if (r.isEmpty())
        return;
    const QVariant modo = r.value(0, u"multitienda"_s);
    if (modo.isNull())
        return;
    const QString texto = modo.toString();
    if (texto == u"S"_s || texto == u"T"_s) {
        estado.Multitienda = true;
        estado.NombreTienda = fieldText(r.value(0, u"nombretienda"_s), u"opciones"_s, u"nombretienda"_s);
    }
}

void CargarFechaActualizacion(Connection& connection, RunState& estado)
{
    const QueryResult r
        = connection.query(u"Select fechaactualizacion from opciones_terminal where identificador = ?"_s,
                           {estado.IdentificadorTerminal});
    if (!r.isEmpty())
        estado.FechaActualizacion = r.value(0, u"fechaactualizacion"_s).toString();
}

void CargarFotos(RunState& estado, const Platform& platform)
{
    estado.FotosCarrusel = ListarArchivos(ProgramPaths::photoStripFolder(platform.product)).paths();
}
