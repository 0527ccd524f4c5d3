#include "common/InstallationSettings.h"
#include "common/RunState.h"
#include "db/DbError.h"
#include "migration/DetectarMigracion.h"
#include "migration/MigrationRecords.h"
#include "migration/PreviousSource.h"
#include "TestShop.h"
#include "TestSources.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Pending rows of migraciontablas and the earlier programs' data sources.
class TestDetectarMigracion : public QObject
{
    Q_OBJECT

private:
    TestSources m_sources;
    InstallationSettings m_settings;

    static void markPending(Connection& c, const QStringList& tables, int state = 0)
    {
        for (const QString& table : tables)
            c.execute(u"insert into migraciontablas (tabla, estado) values (?, ?)"_s, {table, state});
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_sources.prepare())
            QSKIP("Qt's ODBC driver is not installed");
    }

    void init()
    {
        m_sources.remove(u"Bratlon"_s);
        m_sources.remove(u"gestion"_s);
    }

    void detect_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("bratlonTypes"); // empty: no Bratlon source
        QTest::addColumn<bool>("gestion");
        QTest::addColumn<bool>("expected");

        const QStringList clinicas {u"Clinicas_Fichas"_s, u"Cambio_Clinicas_Tratamientos"_s,
                                    u"ClinicasXBonos"_s};
        const QStringList products {u"Productos"_s};
        struct Case
        {
            const char* name;
            QStringList tables;
            QString type;
            QStringList bratlonTypes;
            bool gestion;
            bool expected;
        };
        const QList<Case> cases {
            {"pending, same type in Bratlon", products, u"PELUQUERIA"_s, {u"PELUQUERIA"_s}, false, true},
            // The LIKE patterns: "_" matches any one character, so ClinicasX... is left out too.
            {"only the clinics' tables pending", clinicas, u"PELUQUERIA"_s, {u"PELUQUERIA"_s}, false, false},
            {"nothing pending", {}, u"PELUQUERIA"_s, {u"PELUQUERIA"_s}, false, false},
            {"PERFUMERIA finds DROGUERIA", products, u"PERFUMERIA"_s, {u"DROGUERIA"_s}, false, true},
            {"CLINICAS finds ESTETICA", products, u"CLINICAS"_s, {u"ESTETICA"_s}, false, true},
            {"other type in Bratlon", products, u"PELUQUERIA"_s, {u"ESTETICA"_s}, false, false},
            {"no source", products, u"PELUQUERIA"_s, {}, false, false},
            {"KMO from Bratlon", products, u"KMO"_s, {u"KMO"_s}, false, true},
            {"CLINICAS with the clinics source", products, u"CLINICAS"_s, {}, true, true},
            {"clinics source for another type", products, u"ESTETICA"_s, {}, true, false},
            // Bratlon present decides alone: the clinics source is not asked.
            {"CLINICAS, Bratlon without the type", products, u"CLINICAS"_s, {u"PELUQUERIA"_s}, true, false},
        };
        for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
            for (const Case& testCase : cases) {
                QTest::addRow("%s: %s", qPrintable(TestBackends::name(backend)), testCase.name)
                    << backend << testCase.tables << testCase.type << testCase.bratlonTypes
                    << testCase.gestion << testCase.expected;
            }
        }
    }
    void detect()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(QStringList, tables);
        QFETCH(QString, type);
        QFETCH(QStringList, bratlonTypes);
        QFETCH(bool, gestion);
        QFETCH(bool, expected);

        TestShop shop(backend);
        markPending(shop.c(), tables);
        // Tables already migrated never count.
        markPending(shop.c(), {u"Clientes"_s}, 1);
        if (!bratlonTypes.isEmpty())
            m_sources.createBratlon(bratlonTypes);
        if (gestion)
            m_sources.create(u"gestion"_s, {u"create table Clientes (id integer)"_s});

        RunState state;
        state.TipoPrograma = ProgramType::parse(type);
        state.hayMigracion = !expected; // the check always decides afresh
        DetectarMigracion(shop.c(), state, m_settings);
        QCOMPARE(state.hayMigracion, expected);
    }

    // A data source name that was never defined, or one whose database cannot
    // be reached, counts as absent; one that opens counts as present.
    void presence()
    {
        m_sources.create(u"Presente"_s, {u"create table t (id integer)"_s});
        QVERIFY(PreviousSource::Presente(PreviousSource::connectionString(u"Presente"_s, u"BavDun&"_s)));
        QVERIFY(!PreviousSource::Presente(PreviousSource::connectionString(u"NoDefinido"_s, u"BavDun&"_s)));
        m_sources.remove(u"Presente"_s);
        QVERIFY(!PreviousSource::Presente(PreviousSource::connectionString(u"Presente"_s, u"BavDun&"_s)));
    }

    // A Bratlon source that opens but holds no opciones ends the start-up.
    void brokenBratlonThrows()
    {
        TestShop shop(Backend::SQLite);
        markPending(shop.c(), {u"Productos"_s});
        m_sources.create(u"Bratlon"_s, {u"create table otra (id integer)"_s});
        RunState state;
        state.TipoPrograma = ProgramType::Peluqueria;
        QVERIFY_THROWS_EXCEPTION(DbError, DetectarMigracion(shop.c(), state, m_settings));
        QVERIFY(!state.hayMigracion);
    }

    // The shared password of the earlier programs' sources goes only to the
    // driver: neither an error that ends the start-up nor any message written
    // to standard error repeats it, whether the source is missing, cannot be
    // reached or holds the wrong tables.
    void sharedPasswordShownNowhere()
    {
        QTemporaryDir program;
        const QString secret = u"Zq;Compartida=93}"_s;
        {
            QFile ini(program.filePath(u"quorvex.ini"_s));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[OrigenDatos]\nClaveCompartida=\"" + secret.toUtf8() + "\"\n");
        }
        const InstallationSettings settings(program.path());
        QCOMPARE(settings.secretSharedSourcePassword(), secret);

        static QStringList notices;
        notices.clear();
        const QtMessageHandler previousHandler = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { notices.append(text); });
        QStringList errors;
        TestShop shop(Backend::SQLite);
        markPending(shop.c(), {u"Productos"_s});
        RunState state;
        state.TipoPrograma = ProgramType::Clinicas;
        for (const bool exists : {false, true}) {
            if (exists)
                m_sources.create(u"Bratlon"_s, {u"create table otra (id integer)"_s});
            try {
                DetectarMigracion(shop.c(), state, settings);
                loadMigrationRecords(state.TipoPrograma, settings);
            } catch (const DbError& e) {
                errors.append(e.text());
            }
        }
        try {
            PreviousSource direct(PreviousSource::connectionString(u"NoDefinido"_s, secret));
        } catch (const DbError& e) {
            errors.append(e.text());
        }
        qInstallMessageHandler(previousHandler);

        QVERIFY(!errors.isEmpty()); // the broken source and the undefined one
        for (const QString& text : errors + notices)
            QVERIFY2(!text.contains(u"Compartida"_s), qPrintable(text));
    }

    void countsThroughTheSources_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("bratlon");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("packs");
        QTest::addColumn<qint64>("sales");
        QTest::newRow("PELUQUERIA from Bratlon")
            << u"PELUQUERIA"_s << true << u"Productos: 1 registros."_s << QString() << qint64(37000);
        QTest::newRow("ESTETICA from Bratlon") << u"ESTETICA"_s << true << u"Productos: 1 registros."_s
                                               << u"Pack de Servicios: 6 registros."_s << qint64(37000);
        // The clinics source is tested as "gestion" and opened as "Gestion".
        QTest::newRow("CLINICAS from the clinics source")
            << u"CLINICAS"_s << false << u"Clientes: 4 registros."_s << QString() << qint64(0);
    }
    void countsThroughTheSources()
    {
        QFETCH(QString, type);
        QFETCH(bool, bratlon);
        QFETCH(QString, first);
        QFETCH(QString, packs);
        QFETCH(qint64, sales);
        if (bratlon) {
            m_sources.createBratlon({type}, 37000);
        } else {
            m_sources.create(u"gestion"_s,
                             {u"create table Clientes (id integer)"_s,
                              u"insert into Clientes values (1), (2), (3), (4)"_s});
        }
        const MigrationRecords r = loadMigrationRecords(ProgramType::parse(type), m_settings);
        QCOMPARE(r.lblInfo[0], first);
        QCOMPARE(r.lblInfo[5], packs);
        QCOMPARE(r.sales, sales);
        if (bratlon) {
            QCOMPARE(r.lblInfo[6], u"Empleados: 7 registros."_s);
            QCOMPARE(r.lblInfo[7], u"Ventas: 37000 registros."_s);
        }
    }

    void resetMakesEveryTablePending_data() { TestBackends::addColumnAndRows(); }
    void resetMakesEveryTablePending()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestShop shop(backend);
        markPending(shop.c(), {u"Productos"_s, u"Clientes"_s}, 1);
        markPending(shop.c(), {u"Servicios"_s}, 0);
        undoMigration(shop.c());
        QCOMPARE(shop.c().countRows(u"Select * from migraciontablas where estado = 0"_s), qint64(3));
        QCOMPARE(shop.c().countRows(u"Select * from migraciontablas where fecha is null"_s), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestDetectarMigracion)
#include "tst_detectarmigracion.moc"
