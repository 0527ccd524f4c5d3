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

    static void pendientes(Connection& c, const QStringList& tablas, int estado = 0)
    {
        for (const QString& tabla : tablas)
            c.execute(u"insert into migraciontablas (tabla, estado) values (?, ?)"_s, {tabla, estado});
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_sources.prepare())
            QSKIP("Qt's ODBC driver is not installed");
    }

    void init()
    {
        m_sources.quitar(u"Bratlon"_s);
        m_sources.quitar(u"gestion"_s);
    }

    void detect_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QStringList>("tablas");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("tiposBratlon"); // empty: no Bratlon source
        QTest::addColumn<bool>("gestion");
        QTest::addColumn<bool>("esperado");

        const QStringList clinicas {u"Clinicas_Fichas"_s, u"Cambio_Clinicas_Tratamientos"_s,
                                    u"ClinicasXBonos"_s};
        const QStringList productos {u"Productos"_s};
        struct Caso
        {
            const char* nombre;
            QStringList tablas;
            QString tipo;
            QStringList tiposBratlon;
            bool gestion;
            bool esperado;
        };
        const QList<Caso> casos {
            {"pending, same type in Bratlon", productos, u"PELUQUERIA"_s, {u"PELUQUERIA"_s}, false, true},
            // The LIKE patterns: "_" matches any one character, so ClinicasX... is left out too.
            {"only the clinics' tables pending", clinicas, u"PELUQUERIA"_s, {u"PELUQUERIA"_s}, false, false},
            {"nothing pending", {}, u"PELUQUERIA"_s, {u"PELUQUERIA"_s}, false, false},
            {"PERFUMERIA finds DROGUERIA", productos, u"PERFUMERIA"_s, {u"DROGUERIA"_s}, false, true},
            {"CLINICAS finds ESTETICA", productos, u"CLINICAS"_s, {u"ESTETICA"_s}, false, true},
            {"other type in Bratlon", productos, u"PELUQUERIA"_s, {u"ESTETICA"_s}, false, false},
            {"no source", productos, u"PELUQUERIA"_s, {}, false, false},
            {"KMO from Bratlon", productos, u"KMO"_s, {u"KMO"_s}, false, true},
            {"CLINICAS with the clinics source", productos, u"CLINICAS"_s, {}, true, true},
            {"clinics source for another type", productos, u"ESTETICA"_s, {}, true, false},
            // Bratlon present decides alone: the clinics source is not asked.
            {"CLINICAS, Bratlon without the type", productos, u"CLINICAS"_s, {u"PELUQUERIA"_s}, true, false},
        };
        for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
            for (const Caso& caso : casos) {
                QTest::addRow("%s: %s", qPrintable(TestBackends::name(backend)), caso.nombre)
                    << backend << caso.tablas << caso.tipo << caso.tiposBratlon << caso.gestion
                    << caso.esperado;
            }
        }
    }
    void detect()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(QStringList, tablas);
        QFETCH(QString, tipo);
        QFETCH(QStringList, tiposBratlon);
        QFETCH(bool, gestion);
        QFETCH(bool, esperado);

        TestShop shop(backend);
        pendientes(shop.c(), tablas);
        // Tables already migrated never count.
        pendientes(shop.c(), {u"Clientes"_s}, 1);
        if (!tiposBratlon.isEmpty())
            m_sources.createBratlon(tiposBratlon);
        if (gestion)
            m_sources.crear(u"gestion"_s, {u"create table Clientes (id integer)"_s});

        RunState estado;
        estado.TipoPrograma = tipo;
        estado.hayMigracion = !esperado; // the check always decides afresh
        DetectarMigracion(shop.c(), estado, m_settings);
        QCOMPARE(estado.hayMigracion, esperado);
    }

    // A data source name that was never defined, or one whose database cannot
    // be reached, counts as absent; one that opens counts as present.
    void presence()
    {
        m_sources.crear(u"Presente"_s, {u"create table t (id integer)"_s});
        QVERIFY(PreviousSource::Presente(PreviousSource::connectionString(u"Presente"_s, u"BavDun&"_s)));
        QVERIFY(!PreviousSource::Presente(PreviousSource::connectionString(u"NoDefinido"_s, u"BavDun&"_s)));
        m_sources.quitar(u"Presente"_s);
        QVERIFY(!PreviousSource::Presente(PreviousSource::connectionString(u"Presente"_s, u"BavDun&"_s)));
    }

    // A Bratlon source that opens but holds no opciones ends the start-up.
    void brokenBratlonThrows()
    {
        TestShop shop(Backend::SQLite);
        pendientes(shop.c(), {u"Productos"_s});
        m_sources.crear(u"Bratlon"_s, {u"create table otra (id integer)"_s});
        RunState estado;
        estado.TipoPrograma = u"PELUQUERIA"_s;
        QVERIFY_THROWS_EXCEPTION(DbError, DetectarMigracion(shop.c(), estado, m_settings));
        QVERIFY(!estado.hayMigracion);
    }

    // The shared password of the earlier programs' sources goes only to the
    // driver: neither an error that ends the start-up nor any message written
    // to standard error repeats it, whether the source is missing, cannot be
    // reached or holds the wrong tables.
    void sharedPasswordShownNowhere()
    {
        QTemporaryDir programa;
        const QString secreto = u"Zq;Compartida=93}"_s;
        {
            QFile ini(programa.filePath(u"quorvex.ini"_s));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[OrigenDatos]\nClaveCompartida=\"" + secreto.toUtf8() + "\"\n");
        }
        const InstallationSettings ajustes(programa.path());
        QCOMPARE(ajustes.secretSharedSourcePassword(), secreto);

        static QStringList notices;
        notices.clear();
        const QtMessageHandler anterior = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& texto) { notices.append(texto); });
        QStringList errores;
        TestShop shop(Backend::SQLite);
        pendientes(shop.c(), {u"Productos"_s});
        RunState estado;
        estado.TipoPrograma = u"CLINICAS"_s;
        for (const bool existe : {false, true}) {
            if (existe)
                m_sources.crear(u"Bratlon"_s, {u"create table otra (id integer)"_s});
            try {
                DetectarMigracion(shop.c(), estado, ajustes);
                loadMigrationRecords(estado.TipoPrograma, ajustes);
            } catch (const DbError& e) {
                errores.append(e.text());
            }
        }
        try {
            PreviousSource directo(PreviousSource::connectionString(u"NoDefinido"_s, secreto));
        } catch (const DbError& e) {
            errores.append(e.text());
        }
        qInstallMessageHandler(anterior);

        QVERIFY(!errores.isEmpty()); // the broken source and the undefined one
        for (const QString& texto : errores + notices)
            QVERIFY2(!texto.contains(u"Compartida"_s), qPrintable(texto));
    }

    void countsThroughTheSources_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("bratlon");
        QTest::addColumn<QString>("primera");
        QTest::addColumn<QString>("packs");
        QTest::addColumn<qint64>("ventas");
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
        QFETCH(QString, tipo);
        QFETCH(bool, bratlon);
        QFETCH(QString, primera);
        QFETCH(QString, packs);
        QFETCH(qint64, ventas);
        if (bratlon) {
            m_sources.createBratlon({tipo}, 37000);
        } else {
            m_sources.crear(u"gestion"_s,
                            {u"create table Clientes (id integer)"_s,
                             u"insert into Clientes values (1), (2), (3), (4)"_s});
        }
        const MigrationRecords r = loadMigrationRecords(tipo, m_settings);
        QCOMPARE(r.lblInfo[0], primera);
        QCOMPARE(r.lblInfo[5], packs);
        QCOMPARE(r.ventas, ventas);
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
        pendientes(shop.c(), {u"Productos"_s, u"Clientes"_s}, 1);
        pendientes(shop.c(), {u"Servicios"_s}, 0);
        undoMigration(shop.c());
        QCOMPARE(shop.c().countRows(u"Select * from migraciontablas where estado = 0"_s), qint64(3));
        QCOMPARE(shop.c().countRows(u"Select * from migraciontablas where fecha is null"_s), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestDetectarMigracion)
#include "tst_detectarmigracion.moc"
