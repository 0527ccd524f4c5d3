#pragma once

#include "db/ConnectionParams.h"

#include <QMap>
#include <QString>
#include <QStringList>

// What a shop database holds, to compare two databases: each table's columns
// with their declared types, and its rows as sorted texts (so row order and
// physical layout do not count). Read through a short connection of its own.
struct DatabaseState
{
    QMap<QString, QStringList> columns; // table (lower case) -> "column type" in column order
    QMap<QString, QStringList> rows; // table (lower case) -> rows, fields separated by " | ", sorted

    static DatabaseState read(const ConnectionParams& params);

    // The first difference found, in words, or "" when the two are equal.
    // Tables in `separately` are left out of the row comparison.
    static QString difference(const DatabaseState& expected, const DatabaseState& obtained,
                              const QStringList& separately = {});
};
