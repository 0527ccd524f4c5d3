// bench_ventana_minima: the baseline of the launch benchmark, a minimal Qt
// Widgets program that opens the shop database the way the program's data
// layer does (when asked) and shows one window.
//
//   bench_ventana_minima                      only the window
//   bench_ventana_minima --sqlite <file>      SQLite file opened first (mode=rw)
//   bench_ventana_minima --postgres           PostgreSQL opened first, from PGHOST,
//                                             PGPORT, PGDATABASE, PGUSER, PGPASSWORD
//
// The launch benchmark loads the same measuring probe into it as into the program.

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QWidget>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QSqlDatabase db;
    if (args.value(1) == u"--sqlite") {
        db = QSqlDatabase::addDatabase(u"QSQLITE"_s);
        db.setDatabaseName(u"file:"_s + args.value(2) + u"?mode=rw"_s);
        db.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"_s);
    } else if (args.value(1) == u"--postgres") {
        db = QSqlDatabase::addDatabase(u"QPSQL"_s);
        db.setHostName(qEnvironmentVariable("PGHOST"));
        db.setPort(qEnvironmentVariableIntValue("PGPORT"));
        db.setDatabaseName(qEnvironmentVariable("PGDATABASE"));
        db.setUserName(qEnvironmentVariable("PGUSER"));
        db.setPassword(qEnvironmentVariable("PGPASSWORD"));
    }
    if (db.isValid() && !db.open()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(db.lastError().text()));
        return 1;
    }
    QWidget window;
    window.setObjectName(u"ventanaMinima"_s);
    window.setWindowTitle(u"Ventana mínima"_s);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
