#pragma once

#include <QString>

enum class Backend
{
    SQLite,
    PostgreSQL,
};

// What is needed to open the shop database: a SQLite file, or a PostgreSQL server.
struct ConnectionParams
{
    Backend backend = Backend::SQLite;
    QString file; // SQLite: the database file (must exist)
    QString host; // PostgreSQL
    int port = 5432;
    QString database;
    QString user;
    QString password;
    // Reads only: SQLite opens the file with mode=ro, keeps its journal mode
    // and refuses a file that is a symbolic link; PostgreSQL sessions are
    // read-only. For checks that must write nothing.
    bool readOnly = false;
    // PostgreSQL: the name the server shows for the connection
    // (pg_stat_activity.application_name); "portalyx" when empty.
    QString applicationName;
};

// The application name of the program's connections from a workstation:
// "portalyx <terminal>", by which the server lists the workstations
// connected. The server keeps printable ASCII only, 63 bytes at most: other
// characters become "?", so that the name is the same on both sides.
QString applicationNameFor(const QString& terminal);
