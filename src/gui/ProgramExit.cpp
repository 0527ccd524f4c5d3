#include "gui/ProgramExit.h"

#include "common/IgnoreFailure.h"
#include "common/LogCategories.h"
#include "common/MessageService.h"
#include "common/ProgramPaths.h"
#include "common/RunState.h"
#include "components/CerrarVentana.h"
#include "components/Environment.h"
#include "components/ModuleLauncher.h"
#include "db/Connection.h"
#include "platform/PlatformError.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Closes the module windows, releases and frees the terminal: the part of
// leaving that every way out shares.
void releaseTerminal(Environment& e)
{
    closeModuleWindows(e);
    e.components.launcher.ReleaseTerminal(e.conn, e.state.IdentificadorTerminal);
    // A terminal without its row has nothing to free.
    e.conn.execute(u"update opciones_terminal set empleado = -1 where identificador = ?"_s,
                   {e.state.IdentificadorTerminal});
    QCoreApplication::processEvents();
}

} // namespace

void closeModuleWindows(Environment& e)
{
    const QueryResult windows
        = e.conn.query(u"Select nomwind from navegacionventanas where identificador = ? and nomwind <> ?"_s,
                       {e.state.IdentificadorTerminal, QString::fromUtf16(kProgramWindowName)});
    for (qsizetype i = 0; i < windows.rowCount(); ++i)
        CerrarVentana(e.platform, windows.value(i, u"nomwind"_s).toString());
}

void closeTerminalSession(Environment& e, bool uploadData)
{
    if (uploadData && e.state.Multitienda)
        e.components.launcher.StartFromMenu(u"modEnvioTiendas.exe"_s, u"Sube Datos"_s, e.conn);
    releaseTerminal(e);
}

void SubirPrograma(Environment& e, const QString& name)
{
    // A missing update or upload program must not keep the user from working.
    ignoreFailure<PlatformError>(
        lcMenu(), "El programa de actualización o de envío no se inicia", [&e, &name] {
            e.platform.processes.startDetached(name, {}, ProgramPaths::modulesFolder(e.platform.product));
        });
    QCoreApplication::processEvents();
}

void exitProgram(Environment& e)
{
    qCInfo(lcMenu) << "Salida del programa desde el menú";
    closeTerminalSession(e, true);
    SubirPrograma(e, u"modBuscaVersiones.exe"_s);
    e.windows.endProgram(0);
}

void endFailedStart(Environment& e, const QString& text)
{
    qCCritical(lcStartup).noquote() << u"El arranque ha fallado:"_s << text;
    std::fputs(qUtf8Printable(text + u'\n'), stderr);
    std::fflush(stderr);
    // Standard error and the log already say why.
    ignoreFailure(lcStartup(), "El mensaje del arranque fallido no se muestra",
                  [&e, &text] { e.messages.show(u"Portalyx"_s, text, MessageIcon::Critical); });
    // The database may be what failed; the next start sets the terminal's row again.
    ignoreFailure(lcStartup(), "El puesto no se libera tras el arranque fallido", [&e] {
        if (!e.state.IdentificadorTerminal.isEmpty() && e.conn.isOpen())
            releaseTerminal(e);
    });
    e.windows.endProgram(1);
}

void acceptMigration(Environment& e)
{
    qCInfo(lcMenu) << "Salida del programa para migrar los datos";
    QCoreApplication::processEvents();
    SubirPrograma(e, u"modMigrador.exe"_s);
    releaseTerminal(e);
    e.windows.endProgram(0);
}

void SubirActualizador(Environment& e, Form menu)
{
    if (menu == Form::Principal) {
        const ProductVersion v = e.platform.product.version();
        if (v.major == 25 && v.minor == 4 && v.revision == 1)
            return;
    }
    if (e.state.ActualizadorPendiente)
        SubirPrograma(e, u"modInstalaVersion.exe"_s);
    e.run.updaterHandled();
}

void activateMenu(Environment& e, Form menu)
{
    // The migration notice takes over the menu while a migration is on offer.
    if (e.state.hayMigracion)
        return;
    SubirActualizador(e, menu);
    if (e.state.Multitienda)
        e.components.launcher.StartUnlessRunning(u"modRecepcionTiendas.exe"_s, u"Migracion"_s, e.conn);
}

qint64 updateIndicatorColour(bool searchActive)
{
    return searchActive ? kUpdateActiveColour : kUpdateInactiveColour;
}
