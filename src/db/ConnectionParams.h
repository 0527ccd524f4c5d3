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
};
