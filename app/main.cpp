#include "app/FormRegistry.h"
#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "common/LogCategories.h"
#include "common/PictureReader.h"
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
#include "gui/IconCache.h"
#include "gui/MessageBox.h"
#include "gui/ProgramExit.h"
#include "gui/ProgramWindows.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/ProgramLog.h"
#include "startup/CommandLine.h"
#include "startup/Startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <malloc.h>
#include <pwd.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Blocks from this size up are mapped apart from the heap (glibc's default
// threshold before it starts moving it).
constexpr int kMappedBlock = 128 * 1024;

// Stamped at build time into each executable (see app/CMakeLists.txt).
extern const char kProductName[];

namespace {

// An option on the command line: the technician's commands run without any
// window, so they also work on a machine without a display.
bool asksOrder(int argc, char** argv)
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
    explicit Installation(const QString& productName)
        : programFolder(QCoreApplication::applicationDirPath())
        , settings(programFolder)
        , linux(productName, programFolder,
                ProgramPaths::dataFolder(programFolder, settings.dataFolderSetting()))
    {
        // A data folder of its own is shared by the shop's users through its
        // group: what the program creates there is writable by that group.
        if (linux.product.dataFolder() != programFolder) {
            const mode_t mascara = ::umask(0);
            ::umask(mascara & ~mode_t(S_IRGRP | S_IWGRP));
        }
    }

    QString programFolder;
    InstallationSettings settings;
    LinuxPlatform linux;
};

// The user the program runs as, by name.
QString userName()
{
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(::getuid());
}

// The first line of a start or a technician's command: what runs, where and
// as whom. The options only name what was asked (a password is never given
// on the command line).
void logStart(Platform& platform, const QString& terminal, const QStringList& options)
{
    const ProductVersion v = platform.product.version();
    const QString what = options.isEmpty() ? u"Inicio"_s : u"Orden "_s + options.join(u' ');
    qCInfo(lcStartup).noquote() << u"%1: Portalyx %2.%3.%4, tipo %5, terminal «%6», usuario %7"_s.arg(
        what, QString::number(v.major), QString::number(v.minor), QString::number(v.revision),
        codeFromProductName(platform.product.productName()), terminal, userName());
}

// A password from standard input: one line; at a terminal, asked for without
// showing what is typed.
std::optional<QString> readPassword()
{
    const bool terminal = ::isatty(STDIN_FILENO);
    termios savedTerminal {};
    if (terminal) {
        std::cerr << "Contraseña: " << std::flush;
        if (::tcgetattr(STDIN_FILENO, &savedTerminal) == 0) {
            termios withoutEcho = savedTerminal;
            withoutEcho.c_lflag &= ~tcflag_t(ECHO);
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &withoutEcho);
        }
    }
    std::string line;
    const bool readOne = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        std::cerr << std::endl;
    }
    if (!readOne && line.empty())
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

int commandLine(int argc, char** argv, const QString& productName)
{
    QCoreApplication app(argc, argv);
    Installation installation(productName);
    Platform platform = installation.linux.platform();
    const InstallationSettings& settings = installation.settings;
    const QString terminal = terminalIdentifierFor(platform, settings);
    logStart(platform, terminal, QCoreApplication::arguments().mid(1));
    OdbcDataConnector connector(applicationNameFor(terminal));
    QTextStream output(stdout);
    QTextStream errors(stderr);
    const auto state = runCommandLine(QCoreApplication::arguments(), platform, settings, connector, output,
                                      errors, readPassword);
    qCInfo(lcStartup).noquote() << u"Fin de la orden (estado %1)"_s.arg(state.value_or(0));
    return state.value_or(0);
}

// The shop's program type, chosen by --tipo or by the installation settings
// ([Programa] Tipo), when it is not this executable's: the program folder's
// executable of that type takes over with the same arguments. Without it this
// executable goes on (and the command line says what is missing). A code the
// suite does not know is an error: its text, for standard error.
std::optional<QString> switchToChosenType(int argc, char** argv, const QString& productName)
{
    const QFileInfo self(u"/proc/self/exe"_s);
    const QString folder = self.canonicalPath();
    QString type;
    QString source = u"--tipo"_s;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--tipo")
            type = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (type.isEmpty()) {
        type = InstallationSettings(folder).programTypeSetting();
        source = u"[Programa] Tipo"_s;
    }
    type = type.trimmed().toUpper();
    if (type.isEmpty())
        return std::nullopt;
    const std::optional<ProgramType> chosen = ProgramType::fromCode(type);
    if (!chosen)
        return source + u": "_s + ProgramType::unknownCodeText(type);
    if (chosen->code() == codeFromProductName(productName))
        return std::nullopt;
    const QFileInfo another(ProgramPaths::typeExecutable(folder, *chosen));
    if (!another.isExecutable() || another.canonicalFilePath() == self.canonicalFilePath())
        return std::nullopt;
    ::execv(QFile::encodeName(another.filePath()).constData(), argv);
    return std::nullopt;
}

// Settings of the process for a program that stays open all day; before
// anything starts a thread or reads the display.
void tuneForAllDayUse()
{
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
    mallopt(M_MMAP_THRESHOLD, kMappedBlock);
}

// The suite components, created once for the run.
struct SuiteParts
{
    SuiteParts(Platform& platform, const InstallationSettings& settings, MessageService& messages,
               const QString& terminal)
        : connector(applicationNameFor(terminal))
        , launcher(platform, QString::fromUtf16(OdbcDataConnector::dataSourceName), messages)
        , suite(platform, settings, choices)
    { }

    OdbcDataConnector connector;
    SuiteModuleLauncher launcher;
    WidgetChoicePresenter choices;
    TerminalSuiteUtil suite;
    WidgetFormTranslator translator;
    WidgetFormScaler scaler;
    WidgetFormFont font;
    WidgetFormAccess access;
    WidgetColourScheme colours;
    Components components {
        connector,  launcher, suite,
        translator, scaler,   font,
        access,     colours,  [](Connection& c) { return std::make_unique<DatabaseRecordWriter>(c); }};
};

// The background services that the forms reach through the environment, each
// with the thread it owns: pictures read ahead, icons drawn ahead. Made after
// the application object and gone before it (their pictures must not outlive
// it).
struct BackgroundServices
{
    explicit BackgroundServices(Platform& platform)
    {
        // Theme icons drawn once are kept in the user's cache folder (~/.cache).
        if (const QString cache = platform.workstation.cacheFolder(); !cache.isEmpty())
            icons.useFolder(cache + u"/iconos"_s);
    }

    PictureReader pictures;
    IconCache icons;
};

// The start, then the menu's event loop until the program ends. A start that
// fails says why and ends the program with status 1.
int startAndRun(Application& app, Environment& environment)
{
    try {
        if (Main(environment) == StartupResult::OtherCopyRunning) {
            qCInfo(lcStartup) << "Otra copia del programa ya está abierta en este puesto: esta termina";
            return 0;
        }
    } catch (const Error& e) {
        endFailedStart(environment, e.userText());
        return 1;
    } catch (const std::exception& e) {
        endFailedStart(environment, QString::fromLocal8Bit(e.what()));
        return 1;
    }
    const int code = app.exec();
    qCInfo(lcStartup).noquote() << u"Fin del programa (estado %1)"_s.arg(code);
    return code;
}

// The menu: the run's parts, created in the order they depend on each other
// and destroyed the other way round.
int runMenu(int argc, char** argv, const QString& productName)
{
    tuneForAllDayUse();
    // Fontconfig loads its configuration and font list on a thread of its own
    // while Qt sets itself up and the start reads the database; the first
    // window waits for it, a bounded time, before it builds anything with text.
    FontWarmUp fontWarmUp;
    Application app(argc, argv);
    // Qt destroys fontconfig's configuration with the application object:
    // the thread is done before that.
    const auto waitForFonts = qScopeGuard([&fontWarmUp] { fontWarmUp.wait(); });
    MessageBox messages;
    Installation installation(productName);
    Platform platform = installation.linux.platform();
    const InstallationSettings& settings = installation.settings;
    const QString terminal = terminalIdentifierFor(platform, settings);
    logStart(platform, terminal, {});

    SuiteParts suite(platform, settings, messages, terminal);
    BackgroundServices background(platform);
    RunStateOwner run;
    Connection conn;
    ProgramWindows windows(platform.clock);
    Environment environment {run,
                             conn,
                             platform,
                             settings,
                             messages,
                             suite.components,
                             windows,
                             background.pictures,
                             background.icons};
    registerForms(windows, environment);
    windows.setBeforeFirstWindow([&fontWarmUp] { fontWarmUp.waitUntilReady(std::chrono::seconds(2)); });
    return startAndRun(app, environment);
}

} // namespace

int main(int argc, char** argv)
{
#ifdef PORTALYX_IMPORT_HELPER
    // The Access import's helper (see app/CMakeLists.txt): the program that
    // starts it gives its product name first, then its own command line.
    if (argc < 3) {
        std::cerr << "portalyx-importar-access lo inicia el programa: portalyx --importar-access ARCHIVO"
                  << std::endl;
        return 2;
    }
    const QString helperProduct = QString::fromLocal8Bit(argv[1]);
    argv[1] = argv[0];
    return commandLine(argc - 1, argv + 1, helperProduct);
#endif
    const QString productName = QString::fromUtf8(kProductName);
    const std::optional<QString> wrongType = switchToChosenType(argc, argv, productName);
    // Every start and every command leaves its record in the user's log.
    ProgramLog log(LinuxWorkstation::userLogFile());
    if (wrongType) {
        // The log also writes to standard error.
        qCCritical(lcStartup).noquote() << *wrongType;
        return 2;
    }
    if (asksOrder(argc, argv))
        return commandLine(argc, argv, productName);
    return runMenu(argc, argv, productName);
}
