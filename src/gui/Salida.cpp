#include "gui/Salida.h"

#include "common/ProgramPaths.h"
#include "common/RunState.h"
#include "components/CerrarVentana.h"
#include "components/Entorno.h"
#include "components/ModuleLauncher.h"
#include "db/Connection.h"
#include "platform/PlatformError.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// Closes the module windows, releases and frees the terminal: the part of
// leaving that every way out shares.
void LiberarTerminal(Entorno& e)
{
    CerrarVentanasModulos(e);
    e.componentes.lanzador.ReleaseTerminal(e.conexion, e.estado.IdentificadorTerminal);
    // A terminal without its row has nothing to free.
    e.conexion.execute(u"update opciones_terminal set empleado = -1 where identificador = ?"_s,
                       {e.estado.IdentificadorTerminal});
    QCoreApplication::processEvents();
}

} // namespace

void CerrarVentanasModulos(Entorno& e)
{
    const QueryResult ventanas = e.conexion.query(
        u"Select nomwind from navegacionventanas where identificador = ? and nomwind <> ?"_s,
        {e.estado.IdentificadorTerminal, QString::fromUtf16(kNombreVentanaPrograma)});
    for (qsizetype i = 0; i < ventanas.rowCount(); ++i)
        CerrarVentana(e.platform, ventanas.value(i, u"nomwind"_s).toString());
}

void CerrarSesionTerminal(Entorno& e, bool subirDatos)
{
    if (subirDatos && e.estado.Multitienda)
        e.componentes.lanzador.StartFromMenu(u"modEnvioTiendas.exe"_s, u"Sube Datos"_s, e.conexion);
    LiberarTerminal(e);
}

void SubirPrograma(Entorno& e, const QString& nombre)
{
    try {
        e.platform.processes.startDetached(nombre, {}, ProgramPaths::modulesFolder(e.platform.product));
    } catch (const PlatformError&) {
        // A missing update or upload program must not keep the user from working.
    }
    QCoreApplication::processEvents();
}

void SalirDelPrograma(Entorno& e)
{
    CerrarSesionTerminal(e, true);
    SubirPrograma(e, u"modBuscaVersiones.exe"_s);
    e.ventanas.Terminar(0);
}

void AceptarMigracion(Entorno& e)
{
    QCoreApplication::processEvents();
    SubirPrograma(e, u"modMigrador.exe"_s);
    LiberarTerminal(e);
    e.ventanas.Terminar(0);
}

void SubirActualizador(Entorno& e, Formulario menu)
{
    if (menu == Formulario::Principal) {
        const ProductVersion v = e.platform.product.version();
        if (v.major == 25 && v.minor == 4 && v.revision == 1)
            return;
    }
    if (e.estado.ActualizadorPendiente)
        SubirPrograma(e, u"modInstalaVersion.exe"_s);
    e.estado.ActualizadorPendiente = false;
}

void ActivarMenu(Entorno& e, Formulario menu)
{
    // The migration notice takes over the menu while a migration is on offer.
    if (e.estado.hayMigracion)
        return;
    SubirActualizador(e, menu);
    if (e.estado.Multitienda)
        e.componentes.lanzador.StartUnlessRunning(u"modRecepcionTiendas.exe"_s, u"Migracion"_s, e.conexion);
}

qint64 ColorIndicadorActualizaciones(bool busquedaActiva)
{
    return busquedaActiva ? kColorActualizacionActiva : kColorActualizacionInactiva;
}
