// bench_ventana_minima: the baseline of the launch benchmark, a minimal Qt
// Widgets program that opens the shop database the way the program's data
// layer does (when asked) and shows one window.
//
//   bench_ventana_minima                      only the window
//   bench_ventana_minima --sqlite <file>      SQLite file opened first (mode=rw)
//   bench_ventana_minima --postgres           PostgreSQL opened first, from PGHOST,
//                                             PGPORT, PGDATABASE, PGUSER, PGPASSWORD
//   bench_ventana_minima --temporizador       the idle floor: the window runs a
//                                             15 ms timer that does nothing (the
//                                             strip's step), nothing else
//   bench_ventana_minima --tapar              a window as large as the screen, to
//                                             cover the menu in the idle benchmark
//
// The launch benchmark loads the same measuring probe into it as into the program.

#include <QApplication>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTimer>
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
    if (args.contains(u"--tapar"_s))
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    QTimer tick;
    if (args.contains(u"--temporizador"_s)) {
        // Small, in the screen's corner, clear of the menu measured beside it.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        window.setGeometry(screen.right() - 200, screen.bottom() - 150, 200, 150);
        tick.setInterval(15);
        QObject::connect(&tick, &QTimer::timeout, &tick, [] {});
        tick.start();
    }
    window.show();
    return app.exec();
}
