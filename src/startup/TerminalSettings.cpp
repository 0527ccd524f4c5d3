#include "startup/TerminalSettings.h"

#include "common/Error.h"
#include "common/FileHelpers.h"
#include "common/IgnoreFailure.h"
#include "common/LogCategories.h"
#include "common/ProgramPaths.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/SuiteUtil.h"
#include "db/Connection.h"
#include "menu/MenuPresentation.h"
#include "platform/Platform.h"
#include "upkeep/DefaultData.h"
#include "upkeep/Multitienda.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool booleanValue(const QVariant& value, const QString& table, const QString& field)
{
    if (value.isNull())
        throw emptyFieldError(table, field);
    return value.toBool();
}

// The leading number of a version piece, 0 when it has none.
double initialNumber(const QString& piece)
{
    const QString text = piece.trimmed();
    qsizetype n = 0;
    while (n < text.size() && text.at(n).isDigit() && text.at(n).unicode() < 128)
        ++n;
    return n == 0 ? 0.0 : text.left(n).toDouble();
}

QString today(const Platform& platform)
{
    return platform.clock.now().date().toString(u"dd/MM/yyyy"_s);
}

} // namespace

Error emptyFieldError(const QString& table, const QString& field)
{
    return Error(u"Uso no válido de Null: el campo %1 de la tabla %2 está vacío."_s.arg(field, table));
}

QString fieldText(const QVariant& value, const QString& table, const QString& field)
{
    if (value.isNull())
        throw emptyFieldError(table, field);
    return value.toString();
}

std::int16_t newTerminalColour(ProgramType tipoPrograma)
{
    return tipoPrograma.info().newTerminalColour;
}

QString shortcutLabel(ProgramType tipoPrograma)
{
    return programTypeText(tipoPrograma.info().shortcutLabel);
}

QString joinedVersion(const ProductVersion& version)
{
    return QString::number(version.major) + QString::number(version.minor)
        + QString::number(version.revision);
}

QString savedDottedVersion(const QString& saved)
{
    const QString s = saved.isEmpty() ? u"0000"_s : saved;
    const QString v = s.section(u'|', 0, 0);
    if (v.size() > 4)
        return v.left(2) + u'.' + v.mid(2, 2) + u'.' + v.right(1);
    return v.left(2) + u'.' + v.mid(2, 1) + u'.' + v.right(1);
}

bool CompararVersiones(const QString& current, const QString& saved)
{
    const QStringList a = current.split(u'.');
    const QStringList g = saved.split(u'.');
    const auto piece = [](const QStringList& pieces, qsizetype i) {
        return i < pieces.size() ? initialNumber(pieces.at(i)) : 0.0;
    };
    for (qsizetype i = 0; i < 2; ++i) {
        if (piece(a, i) > piece(g, i))
            return true;
        if (piece(a, i) < piece(g, i))
            return false;
    }
    return piece(a, 2) > piece(g, 2);
}

QString NumeroNuevoTerminal(Connection& connection)
{
    const qint64 n = connection.countRows(u"Select * from opciones_terminal"_s);
    return n == 0 ? u"1"_s : QString::number(n + 1);
}

void CargarTerminal(Connection& connection, RunState& state, Platform& platform)
{
    const QueryResult r = connection.query(
        u"Select AnimacionesActivas, Version from opciones_terminal where identificador = ?"_s,
        {state.IdentificadorTerminal});
    const ProductVersion version = platform.product.version();

    if (r.isEmpty()) {
        // A new terminal; AnimacionesActivas of the run stays false until the next start.
        // Its row and its appointment-book rows are written together or not at all.
        Transaction transaction(connection);
        const QString terminal = NumeroNuevoTerminal(connection);
        const QSizeF screen = platform.screen.sizeTwips();
        connection.execute(
            u"insert into opciones_terminal (identificador, terminal, ColorPredefinido, Tipo_Letra, "
            u"Aumento_X, "
            "Aumento_Y, Version, fechaactualizacion, AnimacionesActivas, id_color) values (?,?,?,?,?,?,?,?,?,?)"_s,
            {state.IdentificadorTerminal, terminal, true, 1, static_cast<float>(screen.width()),
             static_cast<float>(screen.height() - kNewTerminalHeightMargin), joinedVersion(version),
             today(platform), true, newTerminalColour(state.TipoPrograma)});
        CargarAgendaTerminal(connection, terminal);
        transaction.commit();
        return;
    }

    state.AnimacionesActivas
        = booleanValue(r.value(0, u"AnimacionesActivas"_s), u"opciones_terminal"_s, u"AnimacionesActivas"_s);
    const QString saved = r.value(0, u"Version"_s).toString();
    if (!CompararVersiones(dottedVersion(version), savedDottedVersion(saved)))
        return;
    const QString savedMajor = saved.isEmpty() ? u"00"_s : saved.left(2);
    if (savedMajor != QString::number(version.major))
        RenombrarAccesoDirecto(state, platform);
    connection.execute(
        u"update opciones_terminal set Version = ?, fechaactualizacion = ? where identificador = ?"_s,
        {joinedVersion(version), today(platform), state.IdentificadorTerminal});
}

void RepararTamanoTerminal(Connection& connection, const RunState& state, const Platform& platform)
{
    const QString condition = u" where identificador = ? and (aumento_x = 0 or aumento_y = 0)"_s;
    if (connection
            .query(u"select aumento_x,aumento_y from opciones_terminal"_s + condition,
                   {state.IdentificadorTerminal})
            .isEmpty())
        return;
    const QSizeF screen = platform.screen.sizeTwips();
    connection.execute(u"update opciones_terminal set Aumento_X = ?, Aumento_Y = ?"_s + condition,
                       {static_cast<float>(screen.width()),
                        static_cast<float>(screen.height() - kNewTerminalHeightMargin),
                        state.IdentificadorTerminal});
}

void RenombrarAccesoDirecto(const RunState& state, Platform& platform)
{
    // A shortcut that cannot be renamed stays as it is.
    ignoreFailure(lcStartup(), "El acceso directo del escritorio no se renombra", [&] {
        const QString desktop = platform.shell.desktopFolder();
        if (desktop.isEmpty())
            return;
        const QString label = shortcutLabel(state.TipoPrograma);
        const int anio = platform.clock.now().date().year();
        const QString previous
            = ProgramPaths::resolve(desktop, label + QString::number(anio - 1) + u".desktop"_s);
        const QString fresh = ProgramPaths::resolve(desktop, label + QString::number(anio) + u".desktop"_s);
        QFile::rename(previous, fresh);
    });
}

void CargarOpciones(Connection& connection, RunState& state, Platform& platform, SuiteUtil& suite)
{
    const QueryResult options = connection.query(u"Select * from opciones"_s);
    if (!options.isEmpty()) {
        state.NombreEmpresa = fieldText(options.value(0, u"nombre"_s), u"opciones"_s, u"nombre"_s);
        const QVariant logo = options.value(0, u"logo"_s);
        if (logo.isNull()) {
            state.LogoEmpresa.clear();
            connection.execute(u"update opciones set logo = ''"_s);
        } else {
            state.LogoEmpresa = logo.toString();
        }
        state.PedirContrasena = options.value(0, u"pedircontraseña"_s).toBool();
        state.UsarColoresEmpleados = booleanValue(options.value(0, u"utilizacolores_empleados"_s),
                                                  u"opciones"_s, u"utilizacolores_empleados"_s);
    }

    const QueryResult terminal = connection.query(
        u"Select empleado from opciones_terminal where identificador = ?"_s, {state.IdentificadorTerminal});
    if (!terminal.isEmpty()) {
        const QVariant employee = terminal.value(0, u"empleado"_s);
        if (employee.isNull())
            throw emptyFieldError(u"opciones_terminal"_s, u"empleado"_s);
        state.EmpleadoActual = employee.toInt();
    }

    state.NombreTienda = u"Tienda"_s;

    // The target size never exceeds the screen; the stored value stays as it is.
    const QSizeF screen = platform.screen.sizeTwips();
    state.AnchoDestino = std::min(suite.TargetWidth(connection), screen.width());
    state.AltoDestino = std::min(suite.TargetHeight(connection), screen.height());

    state.AnchoReferencia = 15360;
    state.AltoReferencia = 11085;

    state.TipoLetra = suite.FontSetting(connection);
    state.EsquemaColor = suite.ColourSchemeNumber(connection);

    state.NombreVentanaPropia = u"Portalyx"_s;

    ComprobarPlantillaTicket(connection, state);
    ComprobarIntervaloAgenda(connection);
    CargarMultitienda(connection, state);
    CrearTablasTiendas(connection, state);
    CargarFechaActualizacion(connection, state);
}

void CargarMultitienda(Connection& connection, RunState& state)
{
    state.NombreTienda.clear();
    state.Multitienda = false;
    const QueryResult r = connection.query(u"Select multitienda, nombretienda from opciones"_s);
    if (r.isEmpty())
        return;
    const QVariant mode = r.value(0, u"multitienda"_s);
    if (mode.isNull())
        return;
    const QString text = mode.toString();
    if (text == u"S"_s || text == u"T"_s) {
        state.Multitienda = true;
        state.NombreTienda = fieldText(r.value(0, u"nombretienda"_s), u"opciones"_s, u"nombretienda"_s);
    }
}

void CargarFechaActualizacion(Connection& connection, RunState& state)
{
    const QueryResult r
        = connection.query(u"Select fechaactualizacion from opciones_terminal where identificador = ?"_s,
                           {state.IdentificadorTerminal});
    if (!r.isEmpty())
        state.FechaActualizacion = r.value(0, u"fechaactualizacion"_s).toString();
}

void CargarFotos(RunState& state, const Platform& platform)
{
    state.FotosCarrusel = ListarArchivos(ProgramPaths::photoStripFolder(platform.product)).paths();
}
