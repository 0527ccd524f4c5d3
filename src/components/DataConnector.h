#pragma once

#include "common/ProgramType.h"
#include "db/ConnectionParams.h"

#include <QMap>
#include <QString>

#include <utility>

class Connection;

// Opens the program's connection on the shop database.
class DataConnector
{
public:
    virtual ~DataConnector() = default;

    // Opens `connection` on the shared database of the program type `type`;
    // throws DbError when the database cannot be opened.
    virtual void Connect(ProgramType type, Connection& connection) = 0;
};

// Connects through the suite's ODBC data source "Quorvex" (odbc.ini, through
// unixODBC's installer API). The data source names the database; the driver
// decides the engine, which is then opened natively:
// - a driver whose name contains "sqlite": the file named by DBQ and
//   Database (either, or both when they agree), which must exist;
// - a driver whose name contains "postgres" or "psql": the server named by
//   Servername (or Server, Host), Port, Database, Username (or UID, User) and
//   Password (or PWD, read as the PostgreSQL driver reads it).
// The program type does not choose the file: the data source does, and the
// start-up checks the result against the type (BaseDatosCorrecta).
class OdbcDataConnector : public DataConnector
{
public:
    static constexpr const char16_t* dataSourceName = u"Quorvex";
    static QString sourceName() { return QString::fromUtf16(dataSourceName); }

    // `applicationName`: how a PostgreSQL server lists the connections
    // (applicationNameFor the workstation); empty for the plain default.
    explicit OdbcDataConnector(QString applicationName = {})
        : m_applicationName(std::move(applicationName))
    { }

    void Connect(ProgramType type, Connection& connection) override;

    // What a data source's attributes (keys in lower case, as OdbcDataSources
    // reads them) say to open. Throws DbError when the driver is not one of
    // the two engines or the entry names no database.
    static ConnectionParams paramsFromDataSource(const QMap<QString, QString>& attributes);

private:
    QString m_applicationName;
};
