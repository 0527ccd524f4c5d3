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
#include "startup/ConsoleUpgrade.h"
#include "startup/CopiaDiaria.h"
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

QString sourceName()
{
    return QString::fromUtf16(OdbcDataConnector::dataSourceName);
}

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
           << u"Tipo de programa: "_s << typeFromProductName(name) << Qt::endl;
    return 0;
}

int check(Platform& platform, DataConnector& connector, QTextStream& output)
{
    const QString type = typeFromProductName(platform.product.productName());
    output << u"Tipo de programa: "_s << type << Qt::endl;
    const auto attributes = OdbcDataSources::readDataSource(sourceName());
    if (!attributes) {
        output << u"Origen de datos «"_s << sourceName() << u"»: no existe"_s << Qt::endl;
    } else {
        output << u"Origen de datos «"_s << sourceName() << u"»:"_s << Qt::endl;
        for (auto it = attributes->cbegin(); it != attributes->cend(); ++it)
            output << u"  "_s << it.key() << u" = "_s
                   << (OdbcDataSources::isSecretAttribute(it.key()) ? u"********"_s : it.value()) << Qt::endl;
    }

    Connection conn;
    try {
        connector.Connect(type, conn);
    } catch (const Error& e) {
        output << u"Base de datos: no se abre ("_s << e.text() << u")"_s << Qt::endl;
        return 1;
    }
    output << u"Base de datos: se abre"_s << Qt::endl;
    try {
        output << u"Base de datos del tipo de programa: "_s
               << (BaseDatosCorrecta(conn, type) ? u"sí"_s : u"no"_s) << Qt::endl;
        output << u"Pasos de actualización pendientes: "_s << stepsText(pendingSteps(conn, type)) << Qt::endl;
    } catch (const Error& e) {
        output << u"No se han podido comprobar los pasos de actualización: "_s << e.text() << Qt::endl;
    }
    return 0;
}

int update(Platform& platform, const InstallationSettings& settings, DataConnector& connector,
           QTextStream& output, QTextStream& errors)
{
    RunState state;
    state.TipoPrograma = typeFromProductName(platform.product.productName());
    output << u"Tipo de programa: "_s << state.TipoPrograma << Qt::endl;

    Connection conn;
    ConsoleMessages messages(errors);
    QString error;
    switch (connectWithRepair(connector, conn, state.TipoPrograma, platform, settings, messages, &error)) {
    case ConnectionResult::Direct:
        output << u"Conexión con la base de datos: abierta"_s << Qt::endl;
        break;
    case ConnectionResult::AfterRepair:
        output << u"Conexión con la base de datos: abierta tras reparar el origen de datos «"_s
               << sourceName() << u"»"_s << Qt::endl;
        break;
    case ConnectionResult::Impossible:
        errors << u"No se puede abrir la base de datos: "_s << error << Qt::endl;
        return 1;
    }

    // The copy of the database the connection reached, also after a repair of
    // the data source.
    const bool copyMade = CopiaDiaria(state, platform, conn, connector);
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
    const QString type = typeFromProductName(platform.product.productName());
    if (!rest.isEmpty() && !(rest.size() == 2 && rest.first() == u"--tipo"_s)) {
        errors << u"Uso: portalyx --nueva-tienda [--tipo TIPO]"_s << Qt::endl;
        return 2;
    }
    if (rest.size() == 2 && rest.at(1).toUpper() != type) {
        errors << u"Este programa es del tipo "_s << type << u"; el tipo «"_s << rest.at(1)
               << u"» no está instalado."_s << Qt::endl;
        return 1;
    }
    try {
        const QString file = createBuiltInShop(type, platform, settings);
        output << u"Base de datos de la tienda creada: "_s << file << Qt::endl;
    } catch (const Error& e) {
        errors << e.userText() << Qt::endl;
        return 1;
    }
    return update(platform, settings, connector, output, errors);
}

// --conectar-servidor HOST[:PUERTO] BASE USUARIO: the workstation's data
// source for a shop database on a PostgreSQL server; the password comes from
// `readPassword` (standard input or a prompt), never from the command line.
int connectServer(const QStringList& rest, Platform& platform, DataConnector& connector,
                  const std::function<std::optional<QString>()>& readPassword, QTextStream& output,
                  QTextStream& errors)
{
    if (rest.size() != 3 || rest.at(0).isEmpty() || rest.at(1).isEmpty() || rest.at(2).isEmpty()) {
        errors << u"Uso: portalyx --conectar-servidor SERVIDOR[:PUERTO] BASE USUARIO "
                  u"(la contraseña se lee de la entrada estándar)"_s
               << Qt::endl;
        return 2;
    }
    QString server = rest.at(0);
    QString port = u"5432"_s;
    const qsizetype colon = server.lastIndexOf(u':');
    if (colon >= 0) {
        port = server.mid(colon + 1);
        server = server.left(colon);
        bool ok = false;
        const int number = port.toInt(&ok);
        if (!ok || number <= 0 || number > 65535 || server.isEmpty()) {
            errors << u"El servidor «"_s << rest.at(0)
                   << u"» no es válido: escriba SERVIDOR o SERVIDOR:PUERTO."_s << Qt::endl;
            return 2;
        }
    }
    const std::optional<QString> key = readPassword ? readPassword() : std::nullopt;
    if (!key) {
        errors << u"No se ha podido leer la contraseña de la entrada estándar."_s << Qt::endl;
        return 1;
    }
    const QList<QPair<QString, QString>> attributes = {
        {u"DSN"_s, sourceName()},    {u"Description"_s, u"Conexión Programa Bratlon"_s},
        {u"Servername"_s, server},   {u"Port"_s, port},
        {u"Database"_s, rest.at(1)}, {u"Username"_s, rest.at(2)},
        {u"Password"_s, *key},
    };
    const QString controlador = u"PostgreSQL Unicode"_s;
    if (!OdbcDataSources::configureDataSource(OdbcDataSources::ConfigSystemDsn, controlador, attributes)
        && !OdbcDataSources::configureDataSource(OdbcDataSources::ConfigUserDsn, controlador, attributes)) {
        errors << u"No se ha podido escribir el origen de datos «"_s << sourceName() << u"»."_s << Qt::endl;
        return 1;
    }
    output << u"Origen de datos «"_s << sourceName() << u"» escrito: "_s << server << u':' << port
           << u", base "_s << rest.at(1) << u", usuario "_s << rest.at(2) << Qt::endl;
    const QString type = typeFromProductName(platform.product.productName());
    Connection conn;
    try {
        connector.Connect(type, conn);
    } catch (const Error& e) {
        errors << u"La base de datos no se abre: "_s << e.text() << Qt::endl;
        return 1;
    }
    output << u"Base de datos: se abre"_s << Qt::endl;
    // A database just made on the server is empty: it becomes the new shop.
    try {
        if (!conn.tableExists(u"opciones"_s)) {
            loadBaseShop(conn);
            output << u"Base de datos vacía: creada la tienda nueva"_s << Qt::endl;
        }
    } catch (const Error& e) {
        errors << u"No se ha podido crear la tienda en la base de datos: "_s << e.text() << Qt::endl;
        return 1;
    }
    return 0;
}

// --estado [--json]: the shop at a glance, read only; status 1 when something
// needs the technician.
int shopStatus(Platform& platform, DataConnector& connector, bool json, QTextStream& output)
{
    const ShopStatus status = readShopStatus(platform, connector);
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
        << u"                --importar-access ARCHIVO [--reemplazar] | --help]"_s << Qt::endl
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
        << u"Sin opciones, el programa arranca normalmente."_s << Qt::endl;
}

} // namespace

std::optional<int> runCommandLine(const QStringList& arguments, Platform& platform,
                                  const InstallationSettings& settings, DataConnector& connector,
                                  QTextStream& output, QTextStream& errors,
                                  const std::function<std::optional<QString>()>& readPassword)
{
    const QStringList options = arguments.mid(1);
    if (!options.isEmpty() && options.first() == u"--nueva-tienda"_s)
        return newShop(options.mid(1), platform, settings, connector, output, errors);
    if (!options.isEmpty() && options.first() == u"--conectar-servidor"_s)
        return connectServer(options.mid(1), platform, connector, readPassword, output, errors);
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
            return shopStatus(platform, connector, options.contains(u"--json"_s), output);
        if (argument == u"--version"_s)
            return version(platform, output);
        if (argument == u"--check"_s)
            return check(platform, connector, output);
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
