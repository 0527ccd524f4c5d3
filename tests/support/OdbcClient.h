#pragma once

#include <QProcessEnvironment>
#include <QString>

// unixODBC's own command-line client (isql), as any other program of the
// suite would reach a data source: through the driver manager and the
// system's drivers, with nothing of ours in between.
struct OdbcClientResult
{
    bool connected = false; // isql connected and ran the statement
    QString rows; // the result rows, one a line, columns separated by "|"
    QString errors; // isql's and the driver's messages
};

// Runs `sql` on the data source `dataSource` with `environment` (ODBCSYSINI,
// ODBCINI, HOME as the program had them); waits at most 30 seconds.
OdbcClientResult queryThroughOdbc(const QString& dataSource, const QString& sql,
                                  const QProcessEnvironment& environment
                                  = QProcessEnvironment::systemEnvironment());
