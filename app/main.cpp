#include "app/FormRegistry.h"
#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "common/ProgramPaths.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/DataConnector.h"
#include "components/Environment.h"
#include "components/ModuleLauncher.h"
#include "components/RecordWriter.h"
#include "components/SuiteUtil.h"
#include "components/SuiteUtilDialogs.h"
#include "components/WidgetColourScheme.h"
#include "components/WidgetFormAccess.h"
#include "components/WidgetFormFont.h"
#include "components/WidgetFormScaler.h"
#include "components/WidgetFormTranslator.h"
#include "db/Connection.h"
#include "gui/Application.h"
#include "gui/FontWarmUp.h"
#include "gui/Images.h"
#include "gui/MessageBox.h"
#include "gui/ProgramWindows.h"
#include "platform/linux/LinuxPlatform.h"
#include "startup/CommandLine.h"
#include "startup/Startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <malloc.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Blocks from this size up are mapped apart from the heap (glibc's default
// threshold before it starts moving it).
constexpr int kBloqueMapeado = 128 * 1024;

// Stamped at build time into each executable (see app/CMakeLists.txt).
extern const char kProductName[];

namespace {

// An option on the command line: the technician's commands run without any
// window, so they also work on a machine without a display.
bool pideOrden(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            return true;
    }
    return false;
}

// The platform over the program folder (the executable's) and the data folder
// that the installation settings give.
struct Installation
{
    explicit Installation(const QString& nombreProducto)
        : carpetaPrograma(QCoreApplication::applicationDirPath())
        , ajustes(carpetaPrograma)
        , linux(nombreProducto, carpetaPrograma,
                ProgramPaths::dataFolder(carpetaPrograma, ajustes.dataFolderSetting()))
    {
        // A data folder of its own is shared by the shop's users through its
        // group: what the program creates there is writable by that group.
        if (linux.product.dataFolder() != carpetaPrograma) {
            const mode_t mascara = ::umask(0);
            ::umask(mascara & ~mode_t(S_IRGRP | S_IWGRP));
        }
    }

    QString carpetaPrograma;
    InstallationSettings ajustes;
    LinuxPlatform linux;
};

// A password from standard input: one line; at a terminal, asked for without
// showing what is typed.
std::optional<QString> leerClave()
{
    const bool terminal = ::isatty(STDIN_FILENO);
    termios antes {};
    if (terminal) {
        std::cerr << "Contraseña: " << std::flush;
        if (::tcgetattr(STDIN_FILENO, &antes) == 0) {
            termios sinEco = antes;
            sinEco.c_lflag &= ~tcflag_t(ECHO);
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sinEco);
        }
    }
    std::string linea;
    const bool leida = static_cast<bool>(std::getline(std::cin, linea));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        std::cerr << std::endl;
    }
    if (!leida && linea.empty())
        return std::nullopt;
    if (!linea.empty() && linea.back() == '\r')
        linea.pop_back();
    return QString::fromStdString(linea);
}

int lineaOrdenes(int argc, char** argv, const QString& nombreProducto)
{
    QCoreApplication app(argc, argv);
    Installation instalacion(nombreProducto);
    Platform platform = instalacion.linux.platform();
    const InstallationSettings& ajustes = instalacion.ajustes;
    OdbcDataConnector conector;
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    const auto estado = runCommandLine(QCoreApplication::arguments(), platform, ajustes, conector, salida,
                                       errores, leerClave);
    return estado.value_or(0);
}

// The shop's program type, chosen by --tipo or by the installation settings
// ([Programa] Tipo), when it is not this executable's: the program folder's
// executable of that type takes over with the same arguments. Without it this
// executable goes on (and the command line says what is missing).
void pasarAlTipoElegido(int argc, char** argv, const QString& nombreProducto)
{
    const QFileInfo propio(u"/proc/self/exe"_s);
    const QString carpeta = propio.canonicalPath();
    QString tipo;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--tipo")
            tipo = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (tipo.isEmpty())
        tipo = InstallationSettings(carpeta).programTypeSetting();
    tipo = tipo.trimmed().toUpper();
    static const QRegularExpression nombreTipo(u"^[A-Z]+$"_s);
    if (!nombreTipo.match(tipo).hasMatch() || tipo == typeFromProductName(nombreProducto))
        return;
    const QFileInfo otro(ProgramPaths::typeExecutable(carpeta, tipo));
    if (!otro.isExecutable() || otro.canonicalFilePath() == propio.canonicalFilePath())
        return;
    ::execv(QFile::encodeName(otro.filePath()).constData(), argv);
}

} // namespace

int main(int argc, char** argv)
{
    const QString nombreProducto = QString::fromUtf8(kProductName);
    pasarAlTipoElegido(argc, argv, nombreProducto);
    if (pideOrden(argc, argv))
        return lineaOrdenes(argc, argv, nombreProducto);

    // Under X the picture strips repaint a small area some sixty times a
    // second while they slide, all day long. Through shared memory (MIT-SHM)
    // every such repaint waits for the X server to finish reading it, which
    // here doubled the processor time of the idle menu (and of the X server);
    // plain requests cost a few milliseconds more once, for the first paint.
    qputenv("QT_XCB_NO_MITSHM", "1");
    // Large blocks (decoded photos, the window's backing store) are mapped
    // on their own and given back when freed. glibc otherwise raises that
    // threshold after the first such block is freed, and from then on every
    // photo the strip swaps in is decoded on the heap, whose pages stay
    // resident: the idle menu's memory crept up over its first swaps.
    mallopt(M_MMAP_THRESHOLD, kBloqueMapeado);
    // Fontconfig loads its configuration and font list on a thread of its own
    // while Qt sets itself up and the start reads the database; the first
    // window waits for it, a bounded time, before it builds anything with text.
    FontWarmUp fuentes;
    Application app(argc, argv);
    // Qt destroys fontconfig's configuration with the application object:
    // the thread is done before that.
    const auto esperarFuentes = qScopeGuard([&fuentes] { fuentes.wait(); });
    MessageBox mensajes;
    app.setMessageService(&mensajes);
    Installation instalacion(nombreProducto);
    Platform platform = instalacion.linux.platform();
    // Theme icons drawn once are kept in the user's cache folder (~/.cache).
    if (const QString cache = platform.workstation.cacheFolder(); !cache.isEmpty())
        useIconFolder(cache + u"/iconos"_s);
    const InstallationSettings& ajustes = instalacion.ajustes;

    // The suite components, created once for the run.
    OdbcDataConnector conector;
    SuiteModuleLauncher lanzador(platform, QString::fromUtf16(OdbcDataConnector::dataSourceName), mensajes);
    WidgetChoicePresenter elecciones;
    TerminalSuiteUtil suite(platform, ajustes, elecciones);
    WidgetFormTranslator traductor;
    WidgetFormScaler escalador;
    WidgetFormFont fuente;
    WidgetFormAccess acceso;
    WidgetColourScheme colores;
    Components componentes {
        conector,  lanzador,  suite,
        traductor, escalador, fuente,
        acceso,    colores,   [](Connection& c) { return std::make_unique<DatabaseRecordWriter>(c); }};

    RunState estado;
    Connection conexion;
    ProgramWindows ventanas(platform.clock);
    Environment environment {estado, conexion, platform, ajustes, mensajes, componentes, ventanas};
    registerForms(ventanas, environment);
    ventanas.setBeforeFirstWindow([&fuentes] { fuentes.waitUntilReady(std::chrono::seconds(2)); });

    try {
        if (Main(environment) == StartupResult::OtherCopyRunning)
            return 0;
        return app.exec();
    } catch (const Error& e) {
        app.fail(e.userText());
    } catch (const std::exception& e) {
        app.fail(QString::fromLocal8Bit(e.what()));
    }
}
