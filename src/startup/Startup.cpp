#include "startup/Startup.h"

#include "common/Error.h"
#include "common/FileHelpers.h"
#include "common/IgnoreFailure.h"
#include "common/InstallationSettings.h"
#include "common/LogCategories.h"
#include "common/MessageService.h"
#include "common/PictureReader.h"
#include "common/ProgramPaths.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/CerrarVentana.h"
#include "components/DataConnector.h"
#include "components/Environment.h"
#include "components/FieldList.h"
#include "components/ModuleLauncher.h"
#include "components/RecordWriter.h"
#include "components/SuiteUtil.h"
#include "db/Connection.h"
#include "db/OdbcDataSources.h"
#include "db/WorkstationLock.h"
#include "login/ColoresEmpleados.h"
#include "login/Empleados.h"
#include "migration/DetectarMigracion.h"
#include "startup/CopiaDiaria.h"
#include "startup/DataSource.h"
#include "startup/EnviarIdentidadListados.h"
#include "startup/NewShop.h"
#include "startup/Regional.h"
#include "startup/TerminalSettings.h"
#include "startup/UpdateSearch.h"
#include "upkeep/ActualizarEstructura.h"
#include "upkeep/Attributes.h"
#include "upkeep/DefaultData.h"
#include "upkeep/Multitienda.h"
#include "upkeep/UpgradeProcedureSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Pause between two looks for the presentation's window: short enough that
// the program goes on at once when it closes, long enough to cost nothing.
constexpr auto kSplashPause = 100ms;

// How long a splash started in this run may take to show its window.
constexpr auto kCoverPause = 50ms;
constexpr int kCoverWaits = 100;

// Connects through the connection component: why it failed, or nothing when
// it connected.
std::optional<QString> connectFailure(DataConnector& connector, Connection& conn, ProgramType type)
{
    try {
        connector.Connect(type, conn);
        return std::nullopt;
    } catch (const Error& e) {
        return e.userText();
    }
}

// After a failed connect: whether the connection still reached the program
// type's database (the failure came later). A closed connection did not.
bool databaseRightAfterFailure(Connection& conn, ProgramType type)
{
    try {
        return conn.isOpen() && BaseDatosCorrecta(conn, type);
    } catch (const Error&) {
        return false;
    }
}

} // namespace

FirstForm decideFirstForm(bool pedirContrasena, ProgramType tipoPrograma)
{
    if (pedirContrasena)
        return {Form::Contrasena, false};
    return {menuWithoutPassword(tipoPrograma), true};
}

namespace {

// A database that opened but is not a shop's (an empty file opens as an
// empty database) counts as not reached: it is closed, so that nothing
// upgrades it, and the start shows the connection notice. Returns why it is
// not a shop's, or nothing when it is.
std::optional<QString> whyNotShopDatabase(Connection& conn)
{
    QString failure;
    try {
        if (isShopDatabase(conn))
            return std::nullopt;
    } catch (const Error& e) {
        failure = e.userText();
    }
    conn.close();
    if (!failure.isEmpty())
        return failure;
    return u"La base de datos que indica el origen de datos «"_s
        + QString::fromUtf16(OdbcDataConnector::dataSourceName)
        + u"» no es la de una tienda: no tiene sus tablas."_s;
}

} // namespace

ConnectionAttempt connectWithRepair(DataConnector& connector, Connection& conn, ProgramType type,
                                    Platform& platform, const InstallationSettings& settings,
                                    MessageService& messages)
{
    // The reports data source that the start writes into, for a workstation
    // set up by the package.
    prepareReportsSource(platform);
    const QString name = QString::fromUtf16(OdbcDataConnector::dataSourceName);
    const auto source = OdbcDataSources::readDataSource(name);
    if (source)
        qCInfo(lcDb).noquote().nospace()
            << u"Origen de datos «%1»: %2"_s.arg(name, OdbcDataSources::maskedAttributes(*source));
    else
        qCWarning(lcDb).noquote().nospace() << u"Origen de datos «%1»: no existe"_s.arg(name);
    // Every way out says on record how the database was reached, or why not.
    QString why;
    const auto result = [&why](ConnectionResult r) {
        if (r == ConnectionResult::Impossible)
            qCCritical(lcDb).noquote().nospace() << u"La base de datos no se abre: "_s << why;
        else
            qCInfo(lcDb) << (r == ConnectionResult::Direct
                                 ? "Base de datos abierta"
                                 : "Base de datos abierta tras reparar el origen de datos");
        return ConnectionAttempt {r, why};
    };
    // Connects; a failure's text becomes the last one.
    const auto connected = [&] {
        const std::optional<QString> failure = connectFailure(connector, conn, type);
        if (failure)
            why = *failure;
        return !failure;
    };
    // The database reached, unless it is not a shop's.
    const auto shopOrImpossible = [&why, &conn](ConnectionResult reached) {
        if (const std::optional<QString> notShop = whyNotShopDatabase(conn)) {
            why = *notShop;
            return ConnectionResult::Impossible;
        }
        return reached;
    };
    if (connected() || databaseRightAfterFailure(conn, type))
        return result(shopOrImpossible(ConnectionResult::Direct));
    conn.close();
    if (!repairableDataSource(source, ProgramPaths::shopDatabase(platform.product, type)))
        return result(ConnectionResult::Impossible);
    // No shop yet on this workstation: a new one, from the base schema.
    if (builtInShopMissing(type, platform.product)) {
        qCInfo(lcDb) << "No hay base de datos en este puesto: se crea la tienda nueva";
        try {
            createBuiltInShop(type, platform, settings);
        } catch (const Error& e) {
            why = e.userText();
            return result(ConnectionResult::Impossible);
        }
        return result(connected() ? ConnectionResult::AfterRepair : ConnectionResult::Impossible);
    }
    qCWarning(lcDb).noquote().nospace() << u"Reparación del origen de datos «%1» (%2)"_s.arg(name, why);
    try {
        ConfigurarOrigenDatos(type, platform, settings, messages);
    } catch (const Error& error) {
        // The data source stays as it was; the retry below still takes place.
        messages.show(u"Portalyx"_s, error.userText(), MessageIcon::Warning, MessageButtons::Ok);
    }
    return result(connected() ? shopOrImpossible(ConnectionResult::AfterRepair)
                              : ConnectionResult::Impossible);
}

bool connectWithRepair(Environment& e)
{
    // The notice speaks to the shop's staff; why the database was not reached
    // is for the technician, on standard error and in the log (written there).
    return connectWithRepair(e.components.connector, e.conn, e.state.TipoPrograma, e.platform, e.settings,
                             e.messages)
               .result
        != ConnectionResult::Impossible;
}

bool showCover(Environment& e)
{
    QCoreApplication::processEvents();
    if (ignoreFailure<Error>(lcStartup(), "La portada no se muestra; el arranque sigue sin ella",
                             [&e] { e.components.launcher.Start(u"modPortada.exe"_s, u"Splash"_s, e.conn); }))
        return true;
    ignoreFailure<Error>(lcStartup(), "El programa de rescate no se inicia; el arranque sigue sin él", [&e] {
        if (ExisteArchivo(ProgramPaths::rescueBatch(e.platform.product)) > 0) {
            e.platform.processes.startDetached(u"rescate.bat"_s, {},
                                               ProgramPaths::rescueFolder(e.platform.product));
            QCoreApplication::processEvents();
        }
    });
    return false;
}

void closeCover(Environment& e, bool started)
{
    const QString title = u"modPortada"_s;
    for (int i = 0; started && i < kCoverWaits && !e.platform.windows.isWindowOpen(title); ++i) {
        QCoreApplication::processEvents();
        e.platform.clock.sleep(kCoverPause);
    }
    CerrarVentana(e.platform, title);
}

namespace {

// The pictures that the login and the menu show first, read while the start
// goes on: the first two photos of the strip (when it has more than one) and
// the shop's logo.
void preloadFirstFormPictures(const RunState& state, PictureReader& pictures)
{
    if (state.FotosCarrusel.size() > 1) {
        pictures.preload(state.FotosCarrusel.at(0));
        pictures.preload(state.FotosCarrusel.at(1));
    }
    if (state.LogoEmpresa.isEmpty())
        return;
    // A name that leads out of the photos folder is never read.
    ignoreFailure<Error>(lcStartup(), "El logotipo no se lee por adelantado", [&state, &pictures] {
        pictures.preload(ProgramPaths::resolve(state.CarpetaFotos, state.LogoEmpresa));
    });
}

} // namespace

bool SinConfigurar(Connection& conn)
{
    return conn.countRows(u"Select nombre from opciones"_s) == 0;
}

void MostrarPresentacion(Environment& e)
{
    const QString file = ProgramPaths::handOffFile(e.platform.product);
    if (ExisteArchivo(file) > 0 && !QFile::remove(file))
        throw Error(u"No se puede borrar el archivo «"_s + file + u"»."_s);
    EscribirLinea(file, e.state.TipoPrograma.code() + u'|');
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    e.conn.close();
    ModuleLauncher& launcher = e.components.launcher;
    launcher.Start(u"modBienvenida.exe"_s, u"Presentacion"_s, e.conn);
    // Its window shows a moment after the start: that is waited for as for
    // the splash, a bounded time. Then the presentation takes as long as the
    // shop needs; that wait has no limit.
    const QString title = u"modBienvenida"_s;
    for (int i = 0; i < kCoverWaits && !launcher.IsWindowOpen(title); ++i) {
        QCoreApplication::processEvents();
        e.platform.clock.sleep(kCoverPause);
    }
    while (launcher.IsWindowOpen(title)) {
        QCoreApplication::processEvents();
        e.platform.clock.sleep(kSplashPause);
    }
    e.components.connector.Connect(e.state.TipoPrograma, e.conn);
}

StartupResult Main(Environment& e)
{
    RunState& state = e.run.fillAtStart();
    Connection& conn = e.conn;
    Components& components = e.components;

    ConfigurarFormatoFecha(e.platform);

    // A product name whose program type the suite does not know stops the
    // start here, with a message that names it.
    const QString productName = e.platform.product.productName();
    state.TipoPrograma = ProgramType::fromProductName(productName);
    if (!e.platform.singleInstance.acquire(productName))
        return StartupResult::OtherCopyRunning;

    if (!connectWithRepair(e))
        e.windows.showConnectionNotice(state.TipoPrograma.info().kmoEdition);

    // The copies are made once the first window is on the screen, or before
    // the upgrade changes the database's structure if it has to: a copy
    // always exists before that, and the start does not wait for them otherwise.
    // They copy the database that the connection just opened (one connection
    // per start: on a server each one costs a password exchange).
    DailyCopyRun* copy = prepareDailyCopy(state, e.platform, conn, components.connector,
                                          QCoreApplication::instance(), e.settings.outsideCopyFolder());
    if (copy) {
        if (!copy->notice().isEmpty())
            e.windows.showMenuNotice(copy->notice());
        copy->startAfterFirstWindow();
        // Every way out of the program waits for them too.
        e.windows.waitBeforeExit([copy] { copy->start(); }, [copy] { copy->waitFor(); });
    }

    const bool splash = showCover(e);
    // A start that ends with an error closes the splash too, which would
    // otherwise stay on the screen over the error's message.
    auto closeSplashOnFailure = qScopeGuard([&e, splash] {
        // The start's own error is the one to report.
        ignoreFailure(lcStartup(), "La portada no se cierra tras un arranque fallido",
                      [&e, splash] { closeCover(e, splash); });
    });

    // From here on an error ends the start-up.
    // Workstations starting together take turns at the upgrade and at
    // numbering a new terminal, so that none duplicates rows or numbers.
    const std::chrono::milliseconds lockWait = e.settings.sharedLockWait();
    WorkstationLock lock(conn, lockWait);
    UpgradeProcedureSet procedures(conn, state.TipoPrograma);
    ActualizarEstructura(conn, state.TipoPrograma, procedures, {},
                         [copy] { requireCopyDone(copy && copy->waitFor()); });

    state.CodigoEquipo = components.suite.MachineCode();
    state.IdentificadorTerminal = components.suite.TerminalIdentifier();

    RepararTamanoTerminal(conn, state, e.platform);

    state.CarpetaFotos = ProgramPaths::photosFolder(e.platform.product);
    state.IdentificadorTerminal = components.suite.TerminalIdentifier();

    CargarTerminal(conn, state, e.platform);
    lock.release();

    if (SinConfigurar(conn))
        MostrarPresentacion(e);

    CargarPais(conn, state);
    // The shop-wide defaults that a start writes when they are missing (ticket
    // template, appointment interval, per-store tables) are written by one
    // workstation at a time too.
    WorkstationLock optionsLock(conn, lockWait);
    CargarOpciones(conn, state, e.platform, components.suite);
    optionsLock.release();
    EnviarIdentidadListados(state);
    components.launcher.ReleaseTerminal(conn, state.IdentificadorTerminal);
    CargarColoresEmpleados(conn, state, components.suite, components.colours);
    CargarFotos(state, e.platform);
    preloadFirstFormPictures(state, e.pictures);
    // The login's tiles read their photos while the rest of the start goes on.
    if (state.PedirContrasena)
        preloadEmployeePhotos(conn, state, e.pictures);
    DetectarMigracion(conn, state, e.settings);
    SolicitarIntercambio(state, e.platform, e.settings);
    ImportarMensajesCaja(conn, state, e.platform.product.dataFolder(), lockWait);
    WorkstationLock dataLock(conn, lockWait);
    ComprobarIdiomas(conn);
    dataLock.release();
    DesactivarAtributosTipo(conn, state.TipoPrograma);
    state.BuscarActualizacionesActivo = LeerBusquedaActualizaciones(conn, state);

    closeSplashOnFailure.dismiss();
    closeCover(e, splash);
    state.ActualizadorPendiente = true;

    const FirstForm firstForm = decideFirstForm(state.PedirContrasena, state.TipoPrograma);
    if (firstForm.markWithoutEmployee) {
        components.newWriter(conn)->Update(
            conn, u"opciones_terminal"_s, u"empleado=-1|"_s, state.NombreTienda, 0,
            {u"identificador = ?"_s, {state.IdentificadorTerminal}}, 0, {}, {}, {});
    }
    e.windows.showForm(firstForm.form);
    e.pictures.forget();
    return StartupResult::FormShown;
}
