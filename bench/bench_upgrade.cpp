// bench_upgrade: the schema upgrade on an up-to-date shop database.
//
//   bench_upgrade [--backend sqlite|postgresql] [--products N] [--invoices N] [--runs N] [--tipo T]
//
// Builds a shop from the base schema with N products and N invoice lines,
// brings it up to date once, then times further upgrades (what every start
// costs) and prints time, statements sent, writes and rows written per run.
// PostgreSQL uses the server named by PORTALYX_TEST_PGHOST/PGPORT/PGUSER/
// PGPASSWORD and a throwaway database that is dropped at the end.

#include "db/Connection.h"
#include "db/SqlScript.h"
#include "upkeep/ActualizarEstructura.h"
#include "upkeep/ProcedimientosActualizacion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Options
{
    Backend backend = Backend::SQLite;
    int products = 100000;
    int invoices = 1000000;
    int runs = 10;
    QString tipo = u"PELUQUERIA"_s;
};

Options parse(const QStringList& args)
{
    Options o;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        const QString& key = args.at(i);
        const QString& value = args.at(i + 1);
        if (key == u"--backend")
            o.backend = value == u"postgresql" ? Backend::PostgreSQL : Backend::SQLite;
        else if (key == u"--products")
            o.products = value.toInt();
        else if (key == u"--invoices")
            o.invoices = value.toInt();
        else if (key == u"--runs")
            o.runs = value.toInt();
        else if (key == u"--tipo")
            o.tipo = value;
    }
    return o;
}

ConnectionParams postgresServer(const QString& database)
{
    ConnectionParams p;
    p.backend = Backend::PostgreSQL;
    p.host = qEnvironmentVariable("PORTALYX_TEST_PGHOST", u"127.0.0.1"_s);
    p.port = qEnvironmentVariableIntValue("PORTALYX_TEST_PGPORT");
    if (p.port == 0)
        p.port = 5432;
    p.user = qEnvironmentVariable("PORTALYX_TEST_PGUSER", u"postgres"_s);
    p.password = qEnvironmentVariable("PORTALYX_TEST_PGPASSWORD");
    p.database = database;
    return p;
}

void adminStatement(const QString& sql)
{
    Connection admin;
    admin.open(postgresServer(u"postgres"_s));
    admin.execute(sql);
}

// Row generators in one statement each: a recursive sequence on SQLite,
// generate_series on PostgreSQL.
QString sequence(Backend backend, int count)
{
    if (backend == Backend::PostgreSQL)
        return u"select g as n from generate_series(1, %1) g"_s.arg(count);
    return u"with recursive seq(n) as (select 1 union all select n + 1 from seq where n < %1) select n from seq"_s
        .arg(count);
}

void fill(Connection& db, const Options& o)
{
    Transaction t(db);
    db.execute(u"insert into PRODUCTOS (codigo, nombre, precio, STOCK, Entrada, Salida) "
               u"select n, 'Producto ' || n, (n % 97) + 0.95, n % 50, 0, 0 from ("_s
               + sequence(o.backend, o.products) + u") s"_s);
    db.execute(u"insert into Detalle_Factura (Num_Factura, linea, producto, cantidad, precio, importe) "
               u"select (n + 3) / 4, n % 4, (n % "_s
               + QString::number(std::max(o.products, 1)) + u") + 1, 1, 9.5, 9.5 from ("_s
               + sequence(o.backend, o.invoices) + u") s"_s);
    db.execute(u"insert into Cabecera_Factura (Num_Factura, cliente, empleado, formapago, importe) "
               u"select n, 1, 1, 1, 38 from ("_s
               + sequence(o.backend, std::max(o.invoices / 4, 1)) + u") s"_s);
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options o = parse(app.arguments());

    QTemporaryDir dir;
    ConnectionParams params;
    QString pgDatabase;
    if (o.backend == Backend::SQLite) {
        params.file = dir.filePath(u"tienda.db"_s);
        QFile f(params.file);
        f.open(QIODevice::WriteOnly);
    } else {
        pgDatabase = u"portalyx_bench_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
        adminStatement(u"create database "_s + pgDatabase);
        params = postgresServer(pgDatabase);
    }

    int status = 0;
    try {
        Connection db;
        db.open(params);
        QFile schema(QStringLiteral(PORTALYX_BASE_SCHEMA));
        schema.open(QIODevice::ReadOnly);
        SqlScript::runScript(db, QString::fromUtf8(schema.readAll()));
        QElapsedTimer fillTime;
        fillTime.start();
        fill(db, o);
        std::printf("shop: %s, %d products, %d invoice lines (filled in %.1f s)\n",
                    o.backend == Backend::SQLite ? "SQLite" : "PostgreSQL", o.products, o.invoices,
                    double(fillTime.elapsed()) / 1000.0);

        ProcedimientosActualizacion procedures(db, o.tipo);
        QElapsedTimer first;
        first.start();
        ActualizarEstructura(db, o.tipo, procedures);
        std::printf("first upgrade (base schema -> up to date): %.1f ms\n", double(first.nsecsElapsed()) / 1e6);

        std::printf("\n%-5s %12s %12s %8s %14s\n", "run", "time (ms)", "statements", "writes", "rows written");
        std::vector<double> times;
        for (int run = 1; run <= o.runs; ++run) {
            db.resetStatistics();
            QElapsedTimer t;
            t.start();
            ActualizarEstructura(db, o.tipo, procedures);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            times.push_back(ms);
            const DbStatistics& s = db.statistics();
            std::printf("%-5d %12.2f %12llu %8llu %14lld\n", run, ms, static_cast<unsigned long long>(s.statements),
                        static_cast<unsigned long long>(s.writes), static_cast<long long>(s.rowsWritten));
        }
        std::sort(times.begin(), times.end());
        std::printf("\nup-to-date upgrade, %s, type %s: median %.2f ms, min %.2f ms, max %.2f ms over %d runs\n",
                    o.backend == Backend::SQLite ? "SQLite" : "PostgreSQL", qUtf8Printable(o.tipo),
                    times[times.size() / 2], times.front(), times.back(), o.runs);
        db.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    if (!pgDatabase.isEmpty())
        adminStatement(u"drop database if exists "_s + pgDatabase + u" with (force)"_s);
    return status;
}
