#include "startup/ConnectServerCommand.h"

#include "common/Error.h"
#include "common/ProgramType.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/OdbcDataSources.h"
#include "platform/Platform.h"
#include "startup/ConsoleUpgrade.h"
#include "startup/DataSource.h"
#include "startup/NewShop.h"

#include <QSqlDatabase>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

std::optional<int> portNumber(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port <= 0 || port > 65535 || text.startsWith(u'+'))
        return std::nullopt;
    return port;
}

QString shownAddress(const ServerAddress& address)
{
    const QString host = address.host.contains(u':') ? u'[' + address.host + u']' : address.host;
    return host + u':' + QString::number(address.port);
}

} // namespace

std::optional<ServerAddress> parseServerAddress(const QString& text)
{
    ServerAddress address;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 2)
            return std::nullopt;
        address.host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            const auto port = rest.startsWith(u':') ? portNumber(rest.mid(1)) : std::nullopt;
            if (!port)
                return std::nullopt;
            address.port = *port;
        }
        return address;
    }
    // More than one colon without brackets: an IPv6 address alone.
    if (text.count(u':') > 1) {
        address.host = text;
        return address;
    }
    const qsizetype colon = text.indexOf(u':');
    address.host = colon < 0 ? text : text.left(colon);
    if (address.host.isEmpty())
        return std::nullopt;
    if (colon >= 0) {
        const auto port = portNumber(text.mid(colon + 1));
        if (!port)
            return std::nullopt;
        address.port = *port;
    }
    return address;
}

int connectServerCommand(const QStringList& arguments, Platform& platform, DataConnector& connector,
                         const std::function<std::optional<QString>()>& readPassword, QTextStream& output,
                         QTextStream& errors)
{
    if (arguments.size() != 3 || arguments.at(0).isEmpty() || arguments.at(1).isEmpty()
        || arguments.at(2).isEmpty()) {
        errors << u"Uso: portalyx --conectar-servidor SERVIDOR[:PUERTO] BASE USUARIO "
                  u"(la contraseña se lee de la entrada estándar)"_s
               << Qt::endl;
        return 2;
    }
    const auto address = parseServerAddress(arguments.at(0));
    if (!address) {
        errors << u"El servidor «"_s << arguments.at(0)
               << u"» no es válido: escriba SERVIDOR, SERVIDOR:PUERTO o [DIRECCIÓN IPv6]:PUERTO."_s
               << Qt::endl;
        return 2;
    }
    const QString& database = arguments.at(1);
    const QString& user = arguments.at(2);
    for (const auto& [key, value] : {std::pair {u"Servername"_s, address->host},
                                     std::pair {u"Database"_s, database}, std::pair {u"Username"_s, user}}) {
        const QString reason = OdbcDataSources::unwritableReason(key, value);
        if (!reason.isEmpty()) {
            errors << reason << Qt::endl;
            return 2;
        }
    }
    const std::optional<QString> password = readPassword ? readPassword() : std::nullopt;
    if (!password) {
        errors << u"No se ha podido leer la contraseña de la entrada estándar."_s << Qt::endl;
        return 1;
    }
    const QString storedPassword = OdbcDataSources::encodedPsqlPassword(*password);
    if (const QString reason = OdbcDataSources::unwritableReason(u"Password"_s, storedPassword);
        !reason.isEmpty()) {
        errors << reason << u" Elija otra contraseña para el usuario del servidor."_s << Qt::endl;
        return 2;
    }

    // The database is tried with what was given before the data source is
    // touched: a wrong password or server leaves the workstation on its shop.
    ConnectionParams params;
    params.backend = Backend::PostgreSQL;
    params.host = address->host;
    params.port = address->port;
    params.database = database;
    params.user = user;
    params.password = *password;
    bool shop = false;
    try {
        Connection conn;
        conn.open(params);
        shop = isShopDatabase(conn);
        const QStringList tables = conn.database().tables(QSql::Tables);
        if (!shop && !tables.isEmpty()) {
            errors << u"La base de datos «"_s << database
                   << u"» tiene tablas que no son de una tienda (por ejemplo «"_s << tables.first()
                   << u"»): no se ha tocado, y el origen de datos «"_s << OdbcDataConnector::sourceName()
                   << u"» sigue como estaba. Indique una base de datos vacía o la de una tienda."_s
                   << Qt::endl;
            return 1;
        }
    } catch (const Error& e) {
        errors << u"La base de datos no se abre: "_s << consoleText(e) << Qt::endl
               << u"El origen de datos «"_s << OdbcDataConnector::sourceName() << u"» sigue como estaba."_s
               << Qt::endl;
        return 1;
    }

    const QList<QPair<QString, QString>> attributes = {
        {u"DSN"_s, OdbcDataConnector::sourceName()},
        {u"Description"_s, u"Conexión Programa Bratlon"_s},
        {u"Servername"_s, address->host},
        {u"Port"_s, QString::number(address->port)},
        {u"Database"_s, database},
        {u"Username"_s, user},
        {u"Password"_s, storedPassword},
    };
    // The entry stays only when the start's own way in opens the database.
    const ProgramType type = ProgramType::fromProductName(platform.product.productName());
    Connection conn;
    QString failure;
    const bool written = OdbcDataSources::replaceDataSource(u"PostgreSQL Unicode"_s, attributes, [&]() {
        try {
            connector.Connect(type, conn);
            return true;
        } catch (const Error& e) {
            failure = consoleText(e);
            return false;
        }
    });
    if (!written) {
        if (failure.isEmpty())
            errors << u"No se ha podido escribir el origen de datos «"_s << OdbcDataConnector::sourceName()
                   << u"»."_s << Qt::endl;
        else
            errors << u"La base de datos no se abre a través del origen de datos «"_s
                   << OdbcDataConnector::sourceName() << u"»: "_s << failure << Qt::endl;
        errors << u"El origen de datos «"_s << OdbcDataConnector::sourceName() << u"» sigue como estaba."_s
               << Qt::endl;
        return 1;
    }
    output << u"Origen de datos «"_s << OdbcDataConnector::sourceName() << u"» escrito: "_s
           << shownAddress(*address) << u", base "_s << database << u", usuario "_s << user << Qt::endl;
    output << u"Base de datos: se abre"_s << Qt::endl;
    // A database just made on the server is empty: it becomes the new shop.
    if (!shop) {
        try {
            loadBaseShop(conn);
        } catch (const Error& e) {
            errors << u"No se ha podido crear la tienda en la base de datos: "_s << consoleText(e)
                   << Qt::endl;
            return 1;
        }
        output << u"Base de datos vacía: creada la tienda nueva"_s << Qt::endl;
    }
    return 0;
}
