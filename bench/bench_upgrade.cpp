// bench_upgrade: the schema upgrade on an up-to-date shop database.
//
//   bench_upgrade [--backend sqlite|postgresql] [--products N] [--invoices N] [--runs N] [--tipo T]
//                 [--sqlite FILE | --pgdatabase NAME] [--registro LOG]
//
// Builds a shop from the base schema with N products and N invoice lines,
// brings it up to date once, then times further upgrades (what every start
// costs) and prints time, statements sent, writes and rows written per run,
// and a summary line "RESULT ...".
// PostgreSQL uses the server named by PORTALYX_TEST_PGHOST/PGPORT/PGUSER/
// PGPASSWORD and a throwaway database that is dropped at the end.
// --sqlite and --pgdatabase work on an existing shop instead (a demo shop),
// which is kept. --registro writes the statements that the last run sent, with
// their bound values, for bench_upgrade_floor to send again through the C library.

#include "common/Error.h"
#include "db/Connection.h"
#include "db/SqlScript.h"
#include "DemoVolume.h"
#include "upkeep/ActualizarEstructura.h"
#include "upkeep/UpgradeProcedureSet.h"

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
    ProgramType type = ProgramType::Peluqueria;
    QString existingFile;
    QString existingPg;
    QString log;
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
            o.type = ProgramType::parse(value);
        else if (key == u"--sqlite")
            o.existingFile = value;
        else if (key == u"--pgdatabase") {
            o.existingPg = value;
            o.backend = Backend::PostgreSQL;
        } else if (key == u"--registro")
            o.log = value;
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

QString escaped(QString text)
{
    return text.replace(u'\\', u"\\\\"_s).replace(u'\n', u"\\n"_s);
}

// One record per statement: "S <sql>", then "P <kind> <value>" per bound value.
QByteArray logRecord(const QString& sql, const QVariantList& values)
{
    QString record = u"S "_s + escaped(sql) + u'\n';
    for (const QVariant& v : values) {
        if (v.isNull())
            record += u"P N\n"_s;
        else if (v.typeId() == QMetaType::Bool)
            record += v.toBool() ? u"P I -1\n"_s : u"P I 0\n"_s; // as the data layer binds them
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong
                 || v.typeId() == QMetaType::UInt)
            record += u"P I "_s + v.toString() + u'\n';
        else if (v.typeId() == QMetaType::Double)
            record += u"P D "_s + QString::number(v.toDouble(), 'g', 17) + u'\n';
        else
            record += u"P T "_s + escaped(v.toString()) + u'\n';
    }
    return record.toUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options o = parse(app.arguments());

    QTemporaryDir dir;
    ConnectionParams params;
    QString pgDatabase;
    const bool existing = !o.existingFile.isEmpty() || !o.existingPg.isEmpty();
    if (!o.existingFile.isEmpty()) {
        params.file = o.existingFile;
    } else if (!o.existingPg.isEmpty()) {
        params = postgresServer(o.existingPg);
    } else if (o.backend == Backend::SQLite) {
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
        if (existing) {
            std::printf(
                "shop: %s, existing database %s, %lld products, %lld invoice lines\n",
                o.backend == Backend::SQLite ? "SQLite" : "PostgreSQL",
                qUtf8Printable(existing && o.backend == Backend::SQLite ? o.existingFile : o.existingPg),
                db.countRows(u"select codigo from PRODUCTOS"_s),
                db.countRows(u"select Num_Factura from Detalle_Factura"_s));
        } else {
            QFile schema(QStringLiteral(PORTALYX_BASE_SCHEMA));
            schema.open(QIODevice::ReadOnly);
            SqlScript::runScript(db, QString::fromUtf8(schema.readAll()));
            QElapsedTimer fillTime;
            fillTime.start();
            DemoVolume::fill(db, o.products, o.invoices);
            std::printf("shop: %s, %d products, %d invoice lines (filled in %.1f s)\n",
                        o.backend == Backend::SQLite ? "SQLite" : "PostgreSQL", o.products, o.invoices,
                        double(fillTime.elapsed()) / 1000.0);
        }

        UpgradeProcedureSet procedures(db, o.type);
        QElapsedTimer first;
        first.start();
        ActualizarEstructura(db, o.type, procedures);
        std::printf("first upgrade (base schema -> up to date): %.1f ms\n",
                    double(first.nsecsElapsed()) / 1e6);

        std::printf("\n%-5s %12s %12s %8s %14s\n", "run", "time (ms)", "statements", "writes",
                    "rows written");
        std::vector<double> times;
        QByteArray log;
        for (int run = 1; run <= o.runs; ++run) {
            db.resetStatistics();
            log.clear();
            if (!o.log.isEmpty())
                db.setStatementObserver([&log](const QString& sql, const QVariantList& values) {
                    log += logRecord(sql, values);
                });
            QElapsedTimer t;
            t.start();
            ActualizarEstructura(db, o.type, procedures);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            times.push_back(ms);
            const DbStatistics& s = db.statistics();
            std::printf("%-5d %12.2f %12llu %8llu %14lld\n", run, ms,
                        static_cast<unsigned long long>(s.statements),
                        static_cast<unsigned long long>(s.writes), static_cast<long long>(s.rowsWritten));
        }
        db.setStatementObserver({});
        const DbStatistics last = db.statistics();
        if (!o.log.isEmpty()) {
            QFile file(o.log);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(log) != log.size())
                throw Error(u"No se puede escribir "_s + o.log);
        }
        std::sort(times.begin(), times.end());
        std::printf(
            "\nup-to-date upgrade, %s, type %s: median %.2f ms, min %.2f ms, max %.2f ms over %d runs\n",
            o.backend == Backend::SQLite ? "SQLite" : "PostgreSQL", qUtf8Printable(o.type.code()),
            times[times.size() / 2], times.front(), times.back(), o.runs);
        std::printf("RESULT backend=%s median_ms=%.3f min_ms=%.3f statements=%llu writes=%llu rows=%lld\n",
                    o.backend == Backend::SQLite ? "sqlite" : "postgresql", times[times.size() / 2],
                    times.front(), static_cast<unsigned long long>(last.statements),
                    static_cast<unsigned long long>(last.writes), static_cast<long long>(last.rowsWritten));
        db.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    if (!pgDatabase.isEmpty())
        adminStatement(u"drop database if exists "_s + pgDatabase + u" with (force)"_s);
    return status;
}
