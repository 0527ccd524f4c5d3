#include "OdbcClient.h"

#include <QProcess>

using namespace Qt::StringLiterals;

OdbcClientResult queryThroughOdbc(const QString& dataSource, const QString& sql,
                                  const QProcessEnvironment& environment)
{
    QProcess isql;
    isql.setProcessEnvironment(environment);
    // Batch mode: rows only, "|" between columns; -v gives the driver's error.
    isql.start(u"isql"_s, {dataSource, u"-b"_s, u"-v"_s, u"-d|"_s});
    isql.write(sql.toUtf8() + '\n');
    isql.closeWriteChannel();
    OdbcClientResult result;
    if (!isql.waitForFinished(30000)) {
        isql.kill();
        isql.waitForFinished(5000);
        result.errors = u"isql no ha terminado en 30 segundos"_s;
        return result;
    }
    const QString out = QString::fromUtf8(isql.readAllStandardOutput());
    result.errors = QString::fromUtf8(isql.readAllStandardError());
    // isql reports a failed connection or statement on standard output too.
    result.connected = isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0
        && !out.contains(u"[ISQL]ERROR"_s);
    if (result.connected)
        result.rows = out.trimmed();
    else
        result.errors += out;
    return result;
}
