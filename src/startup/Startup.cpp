#include "startup/Startup.h"

#include "common/Error.h"
#include "common/FileHelpers.h"
#include "common/InstallationSettings.h"
#include "common/MessageService.h"
#include "common/PreloadedImages.h"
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

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Pause between two looks for the presentation's window: short enough that
// the program goes on at once when it closes, long enough to cost nothing.
constexpr auto kSplashPause = 100ms;

// How long a splash started in this run may take to show its window.
constexpr auto kCoverPause = 50ms;
constexpr int kCoverWaits = 100;

bool intentarConectar(DataConnector& conector, Connection& conexion, const QString& tipo, QString* error)
{
    try {
        conector.Connect(tipo, conexion);
        return true;
    } catch (const Error& e) {
        if (error)
            *error = e.text();
        return false;
    }
}

// After a failed connect: whether the connection still reached the program
// type's database (the failure came later). A closed connection did not.
bool baseCorrectaTrasFallo(Connection& conexion, const QString& tipo)
{
    try {
        return conexion.isOpen() && BaseDatosCorrecta(conexion, tipo);
    } catch (const Error&) {
        return false;
    }
}

} // namespace

FirstForm decideFirstForm(bool pedirContrasena, const QString& tipoPrograma)
{
    if (pedirContrasena)
        return {Form::Contrasena, false};
    return {menuWithoutPassword(tipoPrograma), true};
}

namespace {

// A database that opened but is not a shop's (an empty file opens as an
// empty database) counts as not reached: it is closed, so that nothing
// upgrades it, and the start shows the connection notice.
ConnectionResult siEsDeTienda(Connection& conexion, ConnectionResult resultado, QString* ultimoError)
{
    QString fallo;
    try {
        if (isShopDatabase(conexion))
            return resultado;
    } catch (const Error& e) {
        fallo = e.text();
    }
    if (ultimoError && !fallo.isEmpty()) {
        *ultimoError = fallo;
    } else if (ultimoError) {
        *ultimoError = u"La base de datos que indica el origen de datos «"_s
            + QString::fromUtf16(OdbcDataConnector::dataSourceName)
            + u"» no es la de una tienda: no tiene sus tablas."_s;
    }
    conexion.close();
    return ConnectionResult::Impossible;
}

} // namespace

ConnectionResult connectWithRepair(DataConnector& conector, Connection& conexion, const QString& tipo,
                                   Platform& platform, const InstallationSettings& ajustes,
                                   MessageService& mensajes, QString* ultimoError)
{
    // The reports data source that the start writes into, for a workstation
    // set up by the package.
    prepareReportsSource(platform);
    if (intentarConectar(conector, conexion, tipo, ultimoError) || baseCorrectaTrasFallo(conexion, tipo))
        return siEsDeTienda(conexion, ConnectionResult::Direct, ultimoError);
    conexion.close();
    if (!repairableDataSource(
            OdbcDataSources::readDataSource(QString::fromUtf16(OdbcDataConnector::dataSourceName)),
            ProgramPaths::shopDatabase(platform.product, tipo)))
        return ConnectionResult::Impossible;
    // No shop yet on this workstation: a new one, from the base schema.
    if (builtInShopMissing(tipo, platform.product)) {
        try {
            createBuiltInShop(tipo, platform, ajustes);
        } catch (const Error& e) {
            if (ultimoError)
                *ultimoError = e.text();
            return ConnectionResult::Impossible;
        }
        return intentarConectar(conector, conexion, tipo, ultimoError) ? ConnectionResult::AfterRepair
                                                                       : ConnectionResult::Impossible;
    }
    try {
        ConfigurarOrigenDatos(tipo, platform, ajustes, mensajes);
    } catch (const Error& error) {
        // The data source stays as it was; the retry below still takes place.
        mensajes.show(u"Portalyx"_s, error.userText(), MessageIcon::Warning, MessageButtons::Ok);
    }
    return intentarConectar(conector, conexion, tipo, ultimoError)
        ? siEsDeTienda(conexion, ConnectionResult::AfterRepair, ultimoError)
        : ConnectionResult::Impossible;
}

bool connectWithRepair(Environment& e)
{
    QString motivo;
    if (connectWithRepair(e.componentes.conector, e.conexion, e.estado.TipoPrograma, e.platform, e.ajustes,
                          e.mensajes, &motivo)
        != ConnectionResult::Impossible)
        return true;
    // The notice speaks to the shop's staff; why the database was not reached
    // is for the technician, on standard error.
    if (!motivo.isEmpty()) {
        std::fputs(qUtf8Printable(u"No se ha podido conectar con la base de datos: "_s + motivo + u'\n'),
                   stderr);
        std::fflush(stderr);
    }
    return false;
}

bool showCover(Environment& e)
{
    QCoreApplication::processEvents();
    try {
        e.componentes.lanzador.Start(u"modPortada.exe"_s, u"Splash"_s, e.conexion);
        return true;
    } catch (const Error&) { }
    try {
        if (ExisteArchivo(ProgramPaths::rescueBatch(e.platform.product)) > 0) {
            e.platform.processes.startDetached(u"rescate.bat"_s, {},
                                               ProgramPaths::rescueFolder(e.platform.product));
            QCoreApplication::processEvents();
        }
    } catch (const Error&) { }
    return false;
}

void closeCover(Environment& e, bool iniciada)
{
    const QString titulo = u"modPortada"_s;
    for (int i = 0; iniciada && i < kCoverWaits && !e.platform.windows.isWindowOpen(titulo); ++i) {
        QCoreApplication::processEvents();
        e.platform.clock.sleep(kCoverPause);
    }
    CerrarVentana(e.platform, titulo);
}

namespace {

// The pictures that the login and the menu show first, read while the start
// goes on: the first two photos of the strip (when it has more than one) and
// the shop's logo.
void preloadFirstFormPictures(const RunState& estado)
{
    if (estado.FotosCarrusel.size() > 1) {
        preloadImage(estado.FotosCarrusel.at(0));
        preloadImage(estado.FotosCarrusel.at(1));
    }
    if (estado.LogoEmpresa.isEmpty())
        return;
    try {
        preloadImage(ProgramPaths::resolve(estado.CarpetaFotos, estado.LogoEmpresa));
    } catch (const Error&) {
        // A name that leads out of the photos folder is never read.
    }
}

} // namespace

bool SinConfigurar(Connection& conexion)
{
    return conexion.countRows(u"Select nombre from opciones"_s) == 0;
}

void MostrarPresentacion(Environment& e)
{
    const QString archivo = ProgramPaths::handOffFile(e.platform.product);
    if (ExisteArchivo(archivo) > 0 && !QFile::remove(archivo))
        throw Error(u"No se puede borrar el archivo «"_s + archivo + u"»."_s);
    EscribirLinea(archivo, e.estado.TipoPrograma + u'|');
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    e.conexion.close();
    ModuleLauncher& lanzador = e.componentes.lanzador;
    lanzador.Start(u"modBienvenida.exe"_s, u"Presentacion"_s, e.conexion);
    // Its window shows a moment after the start: that is waited for as for
    // the splash, a bounded time. Then the presentation takes as long as the
    // shop needs; that wait has no limit.
    const QString titulo = u"modBienvenida"_s;
    for (int i = 0; i < kCoverWaits && !lanzador.IsWindowOpen(titulo); ++i) {
        QCoreApplication::processEvents();
        e.platform.clock.sleep(kCoverPause);
    }
    while (lanzador.IsWindowOpen(titulo)) {
        QCoreApplication::processEvents();
        e.platform.clock.sleep(kSplashPause);
    }
    e.componentes.conector.Connect(e.estado.TipoPrograma, e.conexion);
}

StartupResult Main(Environment& e)
{
    RunState& estado = e.estado;
    Connection& conexion = e.conexion;
    Components& componentes = e.componentes;

    ConfigurarFormatoFecha(e.platform);

    const QString nombreProducto = e.platform.product.productName();
    if (!e.platform.singleInstance.acquire(nombreProducto))
        return StartupResult::OtherCopyRunning;

    estado.TipoPrograma = typeFromProductName(nombreProducto);

    if (!connectWithRepair(e))
        e.ventanas.showConnectionNotice(programTypeInfo(estado.TipoPrograma).kmoEdition);

    // The copies are made once the first window is on the screen, or before
    // the upgrade changes the database's structure if it has to: a copy
    // always exists before that, and the start does not wait for them otherwise.
    // They copy the database that the connection just opened (one connection
    // per start: on a server each one costs a password exchange).
    DailyCopyRun* copia
        = prepareDailyCopy(estado, e.platform, conexion, componentes.conector, QCoreApplication::instance());
    if (copia) {
        copia->startAfterFirstWindow();
        // Every way out of the program waits for them too.
        e.ventanas.waitBeforeExit([copia] { copia->start(); }, [copia] { copia->waitFor(); });
    }

    const bool portada = showCover(e);
    // A start that ends with an error closes the splash too, which would
    // otherwise stay on the screen over the error's message.
    auto cerrarPortadaSiFalla = qScopeGuard([&e, portada] {
        try {
            closeCover(e, portada);
        } catch (...) { }
    });

    // From here on an error ends the start-up.
    // Workstations starting together take turns at the upgrade and at
    // numbering a new terminal, so that none duplicates rows or numbers.
    const std::chrono::milliseconds esperaBloqueo = e.ajustes.sharedLockWait();
    WorkstationLock bloqueo(conexion, esperaBloqueo);
    UpgradeProcedureSet procedimientos(conexion, estado.TipoPrograma);
    ActualizarEstructura(conexion, estado.TipoPrograma, procedimientos, {},
                         [copia] { requireCopyDone(copia && copia->waitFor()); });

    estado.CodigoEquipo = componentes.suite.MachineCode();
    estado.IdentificadorTerminal = componentes.suite.TerminalIdentifier();

    RepararTamanoTerminal(conexion, estado, e.platform);

    estado.CarpetaFotos = ProgramPaths::photosFolder(e.platform.product);
    estado.IdentificadorTerminal = componentes.suite.TerminalIdentifier();

    CargarTerminal(conexion, estado, e.platform);
    bloqueo.release();

    if (SinConfigurar(conexion))
        MostrarPresentacion(e);

    CargarPais(conexion, estado);
    // The shop-wide defaults that a start writes when they are missing (ticket
    // template, appointment interval, per-store tables) are written by one
    // workstation at a time too.
    WorkstationLock bloqueoOpciones(conexion, esperaBloqueo);
    CargarOpciones(conexion, estado, e.platform, componentes.suite);
    bloqueoOpciones.release();
    EnviarIdentidadListados(estado);
    componentes.lanzador.ReleaseTerminal(conexion, estado.IdentificadorTerminal);
    CargarColoresEmpleados(conexion, estado, componentes.suite, componentes.colores);
    CargarFotos(estado, e.platform);
    preloadFirstFormPictures(estado);
    DetectarMigracion(conexion, estado, e.ajustes);
    SolicitarIntercambio(estado, e.platform, e.ajustes);
    ImportarMensajesCaja(conexion, estado, e.platform.product.dataFolder(), esperaBloqueo);
    WorkstationLock bloqueoDatos(conexion, esperaBloqueo);
    ComprobarIdiomas(conexion);
    bloqueoDatos.release();
    DesactivarAtributosTipo(conexion, estado.TipoPrograma);
    estado.BuscarActualizacionesActivo = LeerBusquedaActualizaciones(conexion, estado);

    cerrarPortadaSiFalla.dismiss();
    closeCover(e, portada);
    estado.ActualizadorPendiente = true;

    const FirstForm primero = decideFirstForm(estado.PedirContrasena, estado.TipoPrograma);
    if (primero.marcarSinEmpleado) {
        componentes.nuevoEscritor(conexion)->Update(
            conexion, u"opciones_terminal"_s, u"empleado=-1|"_s, estado.NombreTienda, 0,
            {u"identificador = ?"_s, {estado.IdentificadorTerminal}}, 0, {}, {}, {});
    }
    e.ventanas.showForm(primero.form);
    forgetPreloadedImages();
    return StartupResult::FormShown;
}
