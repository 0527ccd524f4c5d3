#include "startup/CommandLine.h"

#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "common/MessageService.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/OdbcDataSources.h"
#include "platform/Platform.h"
#include "startup/ConnectServerCommand.h"
#include "startup/ConsoleUpgrade.h"
#include "startup/CopiaDiaria.h"
#include "startup/CopyCommands.h"
#include "startup/DataSource.h"
#include "startup/ImportAccessCommand.h"
#include "startup/NewShop.h"
#include "startup/ShopStatus.h"
#include "startup/Startup.h"
#include "upkeep/ActualizarEstructura.h"

#include <QJsonDocument>
#include <QTextStream>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Message boxes of the start-up, written as lines on the error stream.
class ConsoleMessages : public MessageService
{
public:
    explicit ConsoleMessages(QTextStream& errors)
        : m_errors(errors)
    { }
    MessageAnswer show(const QString& title, const QString& text, MessageIcon,
                       MessageButtons buttons) override
    {
        QString line = text;
        line.replace(u"\r\n"_s, u" "_s);
        m_errors << title << u": "_s << line << Qt::endl;
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }

private:
    QTextStream& m_errors;
};

QString stepsText(const std::vector<int>& steps)
{
    if (steps.empty())
        return u"ninguno"_s;
    QStringList numbers;
    for (int step : steps)
        numbers.append(QString::number(step));
    return numbers.join(u", "_s);
}

int version(Platform& platform, QTextStream& output)
{
    const ProductVersion v = platform.product.version();
    const QString name = platform.product.productName();
    output << u"Portalyx %1.%2.%3"_s.arg(v.major).arg(v.minor).arg(v.revision) << Qt::endl
           << u"Nombre de producto: "_s << name << Qt::endl
           << u"Tipo de programa: "_s << codeFromProductName(name) << Qt::endl;
    return 0;
}

int check(Platform& platform, QTextStream& output)
{
    const ProgramType type = ProgramType::fromProductName(platform.product.productName());
    output << u"Tipo de programa: "_s << type.code() << Qt::endl;
    const auto attributes = OdbcDataSources::readDataSource(OdbcDataConnector::sourceName());
    if (!attributes) {
        output << u"Origen de datos «"_s << OdbcDataConnector::sourceName() << u"»: no existe"_s << Qt::endl;
    } else {
        output << u"Origen de datos «"_s << OdbcDataConnector::sourceName() << u"»:"_s << Qt::endl;
        for (auto it = attributes->cbegin(); it != attributes->cend(); ++it)
            output << u"  "_s << it.key() << u" = "_s
                   << (OdbcDataSources::isSecretAttribute(it.key()) ? u"********"_s : it.value()) << Qt::endl;
    }

    // Read-only: the check writes nothing, not even the journal mode of a
    // SQLite file, and opens no file through a symbolic link.
    Connection conn;
    try {
        if (!attributes)
            throw Error(u"No se encuentra el origen de datos «"_s + OdbcDataConnector::sourceName()
                        + u"»."_s);
        ConnectionParams params = OdbcDataConnector::paramsFromDataSource(*attributes);
        params.readOnly = true;
        conn.open(params);
    } catch (const Error& e) {
        output << u"Base de datos: no se abre"_s << Qt::endl << consoleText(e) << Qt::endl;
        return 1;
    }
    output << u"Base de datos: se abre"_s << Qt::endl;
    try {
        output << u"Base de datos del tipo de programa: "_s
               << (BaseDatosCorrecta(conn, type) ? u"sí"_s : u"no"_s) << Qt::endl;
        output << u"Pasos de actualización pendientes: "_s << stepsText(pendingSteps(conn, type)) << Qt::endl;
    } catch (const Error& e) {
        output << u"No se han podido comprobar los pasos de actualización: "_s << consoleText(e) << Qt::endl;
    }
    return 0;
}

int update(Platform& platform, const InstallationSettings& settings, DataConnector& connector,
           QTextStream& output, QTextStream& errors)
{
    RunState state;
    state.TipoPrograma = ProgramType::fromProductName(platform.product.productName());
    output << u"Tipo de programa: "_s << state.TipoPrograma.code() << Qt::endl;

    Connection conn;
    ConsoleMessages messages(errors);
    ConnectionAttempt attempt
        = connectWithRepair(connector, conn, state.TipoPrograma, platform, settings, messages);
    switch (attempt.result) {
    case ConnectionResult::Direct:
        output << u"Conexión con la base de datos: abierta"_s << Qt::endl;
        break;
    case ConnectionResult::AfterRepair:
        output << u"Conexión con la base de datos: abierta tras reparar el origen de datos «"_s
               << OdbcDataConnector::sourceName() << u"»"_s << Qt::endl;
        break;
    case ConnectionResult::Impossible:
        errors << u"No se puede abrir la base de datos: "_s << attempt.lastError.replace(u"\n\n"_s, u"\n"_s)
               << Qt::endl;
        return 1;
    }

    // The copy of the database the connection reached, also after a repair of
    // the data source.
    const bool copyMade = CopiaDiaria(state, platform, conn, connector, settings.outsideCopyFolder());
    output << (copyMade ? u"Copia diaria de la base de datos: hecha"_s
                        : u"Copia diaria de la base de datos: no hecha"_s)
           << Qt::endl;
    return upgradeInConsole(conn, state.TipoPrograma, settings, output, errors,
                            [copyMade] { requireCopyDone(copyMade); });
}

// --nueva-tienda [--tipo T]: the embedded shop of the program type in the data
// folder, its data source, and the upgrade of the new database.
int newShop(const QStringList& rest, Platform& platform, const InstallationSettings& settings,
            DataConnector& connector, QTextStream& output, QTextStream& errors)
{
    const ProgramType type = ProgramType::fromProductName(platform.product.productName());
    if (!rest.isEmpty() && !(rest.size() == 2 && rest.first() == u"--tipo"_s)) {
        errors << u"Uso: portalyx --nueva-tienda [--tipo TIPO]"_s << Qt::endl;
        return 2;
    }
    if (rest.size() == 2) {
        const QString chosen = rest.at(1).toUpper();
        if (!ProgramType::fromCode(chosen)) {
            errors << consoleText(Error(ProgramType::unknownCodeText(rest.at(1)))) << Qt::endl;
            return 2;
        }
        if (chosen != type.code()) {
            errors << u"Este programa es del tipo "_s << type.code() << u"; el tipo «"_s << rest.at(1)
                   << u"» no está instalado."_s << Qt::endl;
            return 1;
        }
    }
    try {
        const QString file = createBuiltInShop(type, platform, settings);
        output << u"Base de datos de la tienda creada: "_s << file << Qt::endl;
    } catch (const Error& e) {
        errors << consoleText(e) << Qt::endl;
        return 1;
    }
    return update(platform, settings, connector, output, errors);
}

// --estado [--json]: the shop at a glance, read only; status 1 when something
// needs the technician.
int shopStatus(Platform& platform, const InstallationSettings& settings, DataConnector& connector, bool json,
               QTextStream& output)
{
    const ShopStatus status = readShopStatus(platform, connector, settings.outsideCopyFolder());
    if (json)
        output << QString::fromUtf8(QJsonDocument(statusJson(status)).toJson(QJsonDocument::Indented));
    else
        output << statusText(status);
    output.flush();
    return status.attention.isEmpty() ? 0 : 1;
}

void slidingHelp(QTextStream& output)
{
    output
        << u"Uso: portalyx [--version | --check | --estado [--json] | --upgrade | --nueva-tienda [--tipo TIPO] |"_s
        << Qt::endl
        << u"                --conectar-servidor SERVIDOR[:PUERTO] BASE USUARIO |"_s << Qt::endl
        << u"                --importar-access ARCHIVO [--reemplazar] |"_s << Qt::endl
        << u"                --copias [--comprobar] | --restaurar-copia DIA|ARCHIVO [--forzar] | --help]"_s
        << Qt::endl
        << u"  --version  nombre de producto, tipo de programa y versión"_s << Qt::endl
        << u"  --check    origen de datos, apertura de la base de datos y pasos de actualización pendientes "
           u"(no escribe nada)"_s
        << Qt::endl
        << u"  --estado   la tienda de un vistazo: base de datos, puestos, copias y últimos avisos de este "
           u"puesto (no escribe nada); estado 1 cuando hace falta el técnico; con --json, un objeto JSON"_s
        << Qt::endl
        << u"  --upgrade  copia diaria, conexión (con reparación del origen de datos) y actualización de la "
           u"estructura, sin ventanas"_s
        << Qt::endl
        << u"  --nueva-tienda       crea la base de datos de la tienda en la carpeta de datos y su origen de "
           u"datos; nunca toca una base de datos que ya existe"_s
        << Qt::endl
        << u"  --conectar-servidor  escribe el origen de datos de una tienda en un servidor PostgreSQL (la "
           u"contraseña se lee de la entrada estándar) y comprueba que se abre"_s
        << Qt::endl
        << u"  --importar-access ARCHIVO  copia las tablas de una base de datos de Access (.mdb, .accdb) en "
           u"la "
           u"de la tienda y la actualiza; con --reemplazar sustituye una base de datos que ya tiene datos"_s
        << Qt::endl
        << u"  --copias [--comprobar]  enumera las copias de la tienda (junto a la base de datos, en fotos/ "
           u"y "
           u"en la carpeta externa); con --comprobar las lee enteras y dice cuáles están bien"_s
        << Qt::endl
        << u"  --restaurar-copia DIA|ARCHIVO [--forzar]  devuelve la tienda al estado de una copia (del día "
           u"DIA, de 1 a 31, o el archivo ARCHIVO), después de hacer una copia de la tienda actual; con "
           u"--forzar, aunque otros puestos usen la base de datos"_s
        << Qt::endl
        << u"Sin opciones, el programa arranca normalmente."_s << Qt::endl;
}

} // namespace

std::optional<int> runCommandLine(const QStringList& arguments, Platform& platform,
                                  const InstallationSettings& settings, DataConnector& connector,
                                  QTextStream& output, QTextStream& errors,
                                  const std::function<std::optional<QString>()>& readPassword)
{
    const QStringList options = arguments.mid(1);
    // No name, file or value of ours may hold a line break or NUL (a data
    // source line, a file name in a message would break).
    for (const QString& argument : options) {
        if (argument.contains(u'\n') || argument.contains(u'\r') || argument.contains(QChar(u'\0'))) {
            errors << u"Un argumento contiene un salto de línea o un carácter nulo, que no se admiten: "_s
                   << argument.simplified() << Qt::endl;
            return 2;
        }
    }
    // Every order works for this executable's program type: one the suite
    // does not know stops them all.
    try {
        ProgramType::fromProductName(platform.product.productName());
    } catch (const Error& e) {
        errors << consoleText(e) << Qt::endl;
        return 1;
    }
    if (!options.isEmpty() && options.first() == u"--nueva-tienda"_s)
        return newShop(options.mid(1), platform, settings, connector, output, errors);
    if (!options.isEmpty() && options.first() == u"--conectar-servidor"_s)
        return connectServerCommand(options.mid(1), platform, connector, readPassword, output, errors);
    if (!options.isEmpty() && options.first() == u"--copias"_s) {
        if (options.size() > 2 || (options.size() == 2 && options.at(1) != u"--comprobar"_s)) {
            errors << u"Uso: portalyx --copias [--comprobar]"_s << Qt::endl;
            return 2;
        }
        return listCopiesCommand(options.size() == 2, platform, settings, connector, output, errors);
    }
    if (!options.isEmpty() && options.first() == u"--restaurar-copia"_s) {
        const QStringList rest = options.mid(1);
        const bool force = rest.size() == 2 && rest.at(1) == u"--forzar"_s;
        if (rest.isEmpty() || rest.first().startsWith(u"--"_s) || (rest.size() != 1 && !force)) {
            errors << u"Uso: portalyx --restaurar-copia DIA|ARCHIVO [--forzar]"_s << Qt::endl;
            return 2;
        }
        return restoreCopyCommand(rest.first(), force, platform, settings, connector, output, errors);
    }
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString& argument = options[i];
        if (argument == u"--importar-access"_s) {
            if (i + 1 >= options.size() || options[i + 1].startsWith(u"--"_s)) {
                errors << u"Falta el archivo de Access: portalyx --importar-access ARCHIVO [--reemplazar]"_s
                       << Qt::endl;
                return 2;
            }
            return importAccessCommand(options[i + 1], options.contains(u"--reemplazar"_s), platform,
                                       settings, isatty(STDOUT_FILENO) == 1, output, errors);
        }
        if (argument == u"--reemplazar"_s && options.contains(u"--importar-access"_s))
            continue;
        if (argument == u"--json"_s && options.contains(u"--estado"_s))
            continue;
        if (argument == u"--estado"_s)
            return shopStatus(platform, settings, connector, options.contains(u"--json"_s), output);
        if (argument == u"--version"_s)
            return version(platform, output);
        if (argument == u"--check"_s)
            return check(platform, output);
        if (argument == u"--upgrade"_s)
            return update(platform, settings, connector, output, errors);
        if (argument == u"--help"_s || argument == u"-h"_s) {
            slidingHelp(output);
            return 0;
        }
        if (argument.startsWith(u"--"_s)) {
            errors << u"Opción desconocida: "_s << argument << Qt::endl;
            slidingHelp(errors);
            return 2;
        }
    }
    return std::nullopt;
}
