#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DataConnector;
class QTextStream;
struct Platform;

// A PostgreSQL server as the technician writes it: "servidor", "servidor:5433",
// "[::1]", "[::1]:5433", or a bare IPv6 address ("::1", port 5432).
struct ServerAddress
{
    QString host;
    int port = 5432;
};

// nullopt when the text is none of those forms or the port is not 1..65535.
std::optional<ServerAddress> parseServerAddress(const QString& text);

// portalyx --conectar-servidor SERVIDOR[:PUERTO] BASE USUARIO: the data source
// "Quorvex" for a shop database on a PostgreSQL server, the password from
// `readPassword` (never the command line). The database is opened first with
// what was given; the entry is written (whole, no key of the old one kept)
// only when it opens and is empty or a shop's, and the old one is put back
// when the database does not open through it. An empty database becomes the
// new shop. Returns the exit status: 0; 1 when the database does not open or
// is not a shop's (the data source then as it was); 2 for values that the
// data source cannot hold, with the reason on `errors`.
int connectServerCommand(const QStringList& arguments, Platform& platform, DataConnector& connector,
                         const std::function<std::optional<QString>()>& readPassword, QTextStream& output,
                         QTextStream& errors);
