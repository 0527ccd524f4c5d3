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
#include "startup/Startup.h"
#include "upkeep/ActualizarEstructura.h"

#include <QTextStream>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString nombreOrigen()
{
    return QString::fromUtf16(OdbcDataConnector::dataSourceName);
}

// Message boxes of the start-up, written as lines on the error stream.
class ConsoleMessages : public MessageService
{
public:
    explicit ConsoleMessages(QTextStream& errores)
        : m_errors(errores)
    { }
    MessageAnswer show(const QString& title, const QString& text, MessageIcon,
                       MessageButtons buttons) override
    {
        QString linea = text;
        linea.replace(u"\r\n"_s, u" "_s);
        m_errors << title << u": "_s << linea << Qt::endl;
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }

private:
    QTextStream& m_errors;
};

bool esSecreto(const QString& clave)
{
    const QString k = clave.toLower();
    return k == u"pwd"_s || k.contains(u"password"_s) || k.contains(u"clave"_s);
}

QString textoPasos(const std::vector<int>& pasos)
{
    if (pasos.empty())
        return u"ninguno"_s;
    QStringList numeros;
    for (int paso : pasos)
        numeros.append(QString::number(paso));
    return numeros.join(u", "_s);
}

int version(Platform& platform, QTextStream& salida)
{
    const ProductVersion v = platform.product.version();
    const QString nombre = platform.product.productName();
    salida << u"Portalyx %1.%2.%3"_s.arg(v.major).arg(v.minor).arg(v.revision) << Qt::endl
           << u"Nombre de producto: "_s << nombre << Qt::endl
           << u"Tipo de programa: "_s << typeFromProductName(nombre) << Qt::endl;
    return 0;
}

int comprobar(Platform& platform, DataConnector& conector, QTextStream& salida)
{
    const QString tipo = typeFromProductName(platform.product.productName());
    salida << u"Tipo de programa: "_s << tipo << Qt::endl;
    const auto atributos = OdbcDataSources::readDataSource(nombreOrigen());
    if (!atributos) {
        salida << u"Origen de datos «"_s << nombreOrigen() << u"»: no existe"_s << Qt::endl;
    } else {
        salida << u"Origen de datos «"_s << nombreOrigen() << u"»:"_s << Qt::endl;
        for (auto it = atributos->cbegin(); it != atributos->cend(); ++it)
            salida << u"  "_s << it.key() << u" = "_s << (esSecreto(it.key()) ? u"********"_s : it.value())
                   << Qt::endl;
    }

    Connection conexion;
    try {
        conector.Connect(tipo, conexion);
    } catch (const Error& e) {
        salida << u"Base de datos: no se abre ("_s << e.text() << u")"_s << Qt::endl;
        return 1;
    }
    salida << u"Base de datos: se abre"_s << Qt::endl;
    try {
        salida << u"Base de datos del tipo de programa: "_s
               << (BaseDatosCorrecta(conexion, tipo) ? u"sí"_s : u"no"_s) << Qt::endl;
        salida << u"Pasos de actualización pendientes: "_s << textoPasos(pendingSteps(conexion, tipo))
               << Qt::endl;
    } catch (const Error& e) {
        salida << u"No se han podido comprobar los pasos de actualización: "_s << e.text() << Qt::endl;
    }
    return 0;
}

int actualizar(Platform& platform, const InstallationSettings& ajustes, DataConnector& conector,
               QTextStream& salida, QTextStream& errores)
{
    RunState estado;
    estado.TipoPrograma = typeFromProductName(platform.product.productName());
    salida << u"Tipo de programa: "_s << estado.TipoPrograma << Qt::endl;

    Connection conexion;
    ConsoleMessages mensajes(errores);
    QString error;
    switch (connectWithRepair(conector, conexion, estado.TipoPrograma, platform, ajustes, mensajes, &error)) {
    case ConnectionResult::Direct:
        salida << u"Conexión con la base de datos: abierta"_s << Qt::endl;
        break;
    case ConnectionResult::AfterRepair:
        salida << u"Conexión con la base de datos: abierta tras reparar el origen de datos «"_s
               << nombreOrigen() << u"»"_s << Qt::endl;
        break;
    case ConnectionResult::Impossible:
        errores << u"No se puede abrir la base de datos: "_s << error << Qt::endl;
        return 1;
    }

    // The copy of the database the connection reached, also after a repair of
    // the data source.
    const bool copiaHecha = CopiaDiaria(estado, platform, conexion, conector);
    salida << (copiaHecha ? u"Copia diaria de la base de datos: hecha"_s
                          : u"Copia diaria de la base de datos: no hecha"_s)
           << Qt::endl;
    return upgradeInConsole(conexion, estado.TipoPrograma, ajustes, salida, errores,
                            [copiaHecha] { requireCopyDone(copiaHecha); });
}

// --nueva-tienda [--tipo T]: the embedded shop of the program type in the data
// folder, its data source, and the upgrade of the new database.
int nuevaTienda(const QStringList& resto, Platform& platform, const InstallationSettings& ajustes,
                DataConnector& conector, QTextStream& salida, QTextStream& errores)
{
    const QString tipo = typeFromProductName(platform.product.productName());
    if (!resto.isEmpty() && !(resto.size() == 2 && resto.first() == u"--tipo"_s)) {
        errores << u"Uso: portalyx --nueva-tienda [--tipo TIPO]"_s << Qt::endl;
        return 2;
    }
    if (resto.size() == 2 && resto.at(1).toUpper() != tipo) {
        errores << u"Este programa es del tipo "_s << tipo << u"; el tipo «"_s << resto.at(1)
                << u"» no está instalado."_s << Qt::endl;
        return 1;
    }
    try {
        const QString archivo = createBuiltInShop(tipo, platform, ajustes);
        salida << u"Base de datos de la tienda creada: "_s << archivo << Qt::endl;
    } catch (const Error& e) {
        errores << e.userText() << Qt::endl;
        return 1;
    }
    return actualizar(platform, ajustes, conector, salida, errores);
}

// --conectar-servidor HOST[:PUERTO] BASE USUARIO: the workstation's data
// source for a shop database on a PostgreSQL server; the password comes from
// `leerClave` (standard input or a prompt), never from the command line.
int conectarServidor(const QStringList& resto, Platform& platform, DataConnector& conector,
                     const std::function<std::optional<QString>()>& leerClave, QTextStream& salida,
                     QTextStream& errores)
{
    if (resto.size() != 3 || resto.at(0).isEmpty() || resto.at(1).isEmpty() || resto.at(2).isEmpty()) {
        errores << u"Uso: portalyx --conectar-servidor SERVIDOR[:PUERTO] BASE USUARIO "
                   u"(la contraseña se lee de la entrada estándar)"_s
                << Qt::endl;
        return 2;
    }
    QString servidor = resto.at(0);
    QString puerto = u"5432"_s;
    const qsizetype dosPuntos = servidor.lastIndexOf(u':');
    if (dosPuntos >= 0) {
        puerto = servidor.mid(dosPuntos + 1);
        servidor = servidor.left(dosPuntos);
        bool ok = false;
        const int numero = puerto.toInt(&ok);
        if (!ok || numero <= 0 || numero > 65535 || servidor.isEmpty()) {
            errores << u"El servidor «"_s << resto.at(0)
                    << u"» no es válido: escriba SERVIDOR o SERVIDOR:PUERTO."_s << Qt::endl;
            return 2;
        }
    }
    const std::optional<QString> clave = leerClave ? leerClave() : std::nullopt;
    if (!clave) {
        errores << u"No se ha podido leer la contraseña de la entrada estándar."_s << Qt::endl;
        return 1;
    }
    const QList<QPair<QString, QString>> atributos = {
        {u"DSN"_s, nombreOrigen()},   {u"Description"_s, u"Conexión Programa Bratlon"_s},
        {u"Servername"_s, servidor},  {u"Port"_s, puerto},
        {u"Database"_s, resto.at(1)}, {u"Username"_s, resto.at(2)},
        {u"Password"_s, *clave},
    };
    const QString controlador = u"PostgreSQL Unicode"_s;
    if (!OdbcDataSources::configureDataSource(OdbcDataSources::ConfigSystemDsn, controlador, atributos)
        && !OdbcDataSources::configureDataSource(OdbcDataSources::ConfigUserDsn, controlador, atributos)) {
        errores << u"No se ha podido escribir el origen de datos «"_s << nombreOrigen() << u"»."_s
                << Qt::endl;
        return 1;
    }
    salida << u"Origen de datos «"_s << nombreOrigen() << u"» escrito: "_s << servidor << u':' << puerto
           << u", base "_s << resto.at(1) << u", usuario "_s << resto.at(2) << Qt::endl;
    const QString tipo = typeFromProductName(platform.product.productName());
    Connection conexion;
    try {
        conector.Connect(tipo, conexion);
    } catch (const Error& e) {
        errores << u"La base de datos no se abre: "_s << e.text() << Qt::endl;
        return 1;
    }
    salida << u"Base de datos: se abre"_s << Qt::endl;
    // A database just made on the server is empty: it becomes the new shop.
    try {
        if (!conexion.tableExists(u"opciones"_s)) {
            loadBaseShop(conexion);
            salida << u"Base de datos vacía: creada la tienda nueva"_s << Qt::endl;
        }
    } catch (const Error& e) {
        errores << u"No se ha podido crear la tienda en la base de datos: "_s << e.text() << Qt::endl;
        return 1;
    }
    return 0;
}

void slidingHelp(QTextStream& salida)
{
    salida
        << u"Uso: portalyx [--version | --check | --upgrade | --nueva-tienda [--tipo TIPO] |"_s << Qt::endl
        << u"                --conectar-servidor SERVIDOR[:PUERTO] BASE USUARIO |"_s << Qt::endl
        << u"                --importar-access ARCHIVO [--reemplazar] | --help]"_s << Qt::endl
        << u"  --version  nombre de producto, tipo de programa y versión"_s << Qt::endl
        << u"  --check    origen de datos, apertura de la base de datos y pasos de actualización pendientes "
           u"(no escribe nada)"_s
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

std::optional<int> runCommandLine(const QStringList& argumentos, Platform& platform,
                                  const InstallationSettings& ajustes, DataConnector& conector,
                                  QTextStream& salida, QTextStream& errores,
                                  const std::function<std::optional<QString>()>& leerClave)
{
    const QStringList opciones = argumentos.mid(1);
    if (!opciones.isEmpty() && opciones.first() == u"--nueva-tienda"_s)
        return nuevaTienda(opciones.mid(1), platform, ajustes, conector, salida, errores);
    if (!opciones.isEmpty() && opciones.first() == u"--conectar-servidor"_s)
        return conectarServidor(opciones.mid(1), platform, conector, leerClave, salida, errores);
    for (qsizetype i = 0; i < opciones.size(); ++i) {
        const QString& argumento = opciones[i];
        if (argumento == u"--importar-access"_s) {
            if (i + 1 >= opciones.size() || opciones[i + 1].startsWith(u"--"_s)) {
                errores << u"Falta el archivo de Access: portalyx --importar-access ARCHIVO [--reemplazar]"_s
                        << Qt::endl;
                return 2;
            }
            return importAccessCommand(opciones[i + 1], opciones.contains(u"--reemplazar"_s), platform,
                                       ajustes, isatty(STDOUT_FILENO) == 1, salida, errores);
        }
        if (argumento == u"--reemplazar"_s && opciones.contains(u"--importar-access"_s))
            continue;
        if (argumento == u"--version"_s)
            return version(platform, salida);
        if (argumento == u"--check"_s)
            return comprobar(platform, conector, salida);
        if (argumento == u"--upgrade"_s)
            return actualizar(platform, ajustes, conector, salida, errores);
        if (argumento == u"--help"_s || argumento == u"-h"_s) {
            slidingHelp(salida);
            return 0;
        }
        if (argumento.startsWith(u"--"_s)) {
            errores << u"Opción desconocida: "_s << argumento << Qt::endl;
            slidingHelp(errores);
            return 2;
        }
    }
    return std::nullopt;
}
