#include "startup/ui/ControlsNotice.h"
#include "startup/ui/FrmAceptarActualizaciones.h"
#include "startup/UpdateSearch.h"
#include "TestEnvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

template<typename T> T* control(QWidget& form, const QString& nombre)
{
    T* encontrado = form.findChild<T*>(nombre);
    if (!encontrado)
        qFatal("falta el control %s", qPrintable(nombre));
    return encontrado;
}

qint64 filasConsentimiento(Connection& c, const QString& datoa)
{
    return c.countRows(u"select * from relaciones_fijas where indice = 'ActivadoBuscarActualizaciones' "
                       "and datoa = ?"_s,
                       {datoa});
}

void insertarFila(Connection& c, const QString& datoa)
{
    c.execute(u"insert into relaciones_fijas (indice, datoa) values ('ActivadoBuscarActualizaciones', ?)"_s,
              {datoa});
}

} // namespace

// The consent to automatic update searches: its rows and the consent form.
class TestAceptarActualizaciones : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readConsent_data() { TestBackends::addColumnAndRows(); }
    void readConsent()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestEnvironment t(backend);
        t.estado.IdentificadorTerminal = u"Caja 'uno'"_s;
        t.estado.CodigoEquipo = u"PC'7"_s;
        const QString dato = u"Caja 'uno'PC'7"_s;
        QCOMPARE(updateConsentValue(t.estado), dato);

        // Rows of other computers, or of this one under another indice, do not count.
        insertarFila(t.c(), u"Caja 'uno'"_s);
        insertarFila(t.c(), u"otro equipo"_s);
        t.c().execute(u"insert into relaciones_fijas (indice, datoa) values ('Idioma', ?)"_s, {dato});
        QVERIFY(!LeerBusquedaActualizaciones(t.c(), t.estado));

        insertUpdateConsent(t.c(), t.estado);
        QCOMPARE(filasConsentimiento(t.c(), dato), qint64(1));
        QVERIFY(LeerBusquedaActualizaciones(t.c(), t.estado));

        insertUpdateConsent(t.c(), t.estado);
        deleteUpdateConsent(t.c(), t.estado);
        QVERIFY(!LeerBusquedaActualizaciones(t.c(), t.estado));
        QCOMPARE(filasConsentimiento(t.c(), u"otro equipo"_s), qint64(1));
        QCOMPARE(t.c().countRows(u"select * from relaciones_fijas"_s), qint64(3));
    }

    void abrir_data() { TestBackends::addColumnAndRows(); }
    // Showing the stored consent writes nothing, whichever way it is.
    void abrir()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestEnvironment t(backend);
        const QString dato = updateConsentValue(t.estado);
        for (const bool activo : {false, true}) {
            if (activo)
                insertarFila(t.c(), dato);
            t.estado.BuscarActualizacionesActivo = activo;
            t.c().resetStatistics();
            FrmAceptarActualizaciones form(t.environment);
            QCOMPARE(control<QCheckBox>(form, u"chkActualizaciones"_s)->isChecked(), activo);
            QCOMPARE(t.c().statistics().writes, std::uint64_t(0));
            QCOMPARE(t.estado.BuscarActualizacionesActivo, activo);
        }
        QCOMPARE(filasConsentimiento(t.c(), dato), qint64(1));
    }

    void checkAndUncheck_data() { TestBackends::addColumnAndRows(); }
    void checkAndUncheck()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestEnvironment t(backend);
        const QString dato = updateConsentValue(t.estado);
        insertarFila(t.c(), u"otro equipo"_s);
        FrmAceptarActualizaciones form(t.environment);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* casilla = control<QCheckBox>(form, u"chkActualizaciones"_s);

        QTest::mouseClick(casilla, Qt::LeftButton, {}, casilla->rect().center());
        QVERIFY(t.estado.BuscarActualizacionesActivo);
        QTest::mouseClick(casilla, Qt::LeftButton, {}, casilla->rect().center());
        QVERIFY(!t.estado.BuscarActualizacionesActivo);
        QTest::mouseClick(casilla, Qt::LeftButton, {}, casilla->rect().center());
        QVERIFY(t.estado.BuscarActualizacionesActivo);
        QCOMPARE(filasConsentimiento(t.c(), dato), qint64(1));

        // Unchecking removes every row of this computer, duplicates included.
        insertarFila(t.c(), dato);
        insertarFila(t.c(), dato);
        QTest::mouseClick(casilla, Qt::LeftButton, {}, casilla->rect().center());
        QVERIFY(!casilla->isChecked());
        QVERIFY(!t.estado.BuscarActualizacionesActivo);
        QCOMPARE(filasConsentimiento(t.c(), dato), qint64(0));
        QCOMPARE(filasConsentimiento(t.c(), u"otro equipo"_s), qint64(1));
        QVERIFY(t.lanzador.started.isEmpty());
    }

    void accept_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<bool>("activo");
        for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
            const QByteArray nombre = TestBackends::name(backend).toUtf8();
            QTest::addRow("%s desactivado", nombre.constData()) << backend << false;
            QTest::addRow("%s activado", nombre.constData()) << backend << true;
        }
    }
    void accept()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(bool, activo);
        TestEnvironment t(backend);
        const QString dato = updateConsentValue(t.estado);
        if (activo)
            insertarFila(t.c(), dato);
        t.estado.BuscarActualizacionesActivo = activo;
        FrmAceptarActualizaciones form(t.environment);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        control<QPushButton>(form, u"Command4"_s)->click();
        QVERIFY(!form.isVisible());
        QVERIFY(t.estado.BuscarActualizacionesActivo);
        QCOMPARE(filasConsentimiento(t.c(), dato), qint64(1));
        if (activo) {
            QVERIFY(t.lanzador.started.isEmpty());
        } else {
            QCOMPARE(t.lanzador.started.size(), 1);
            QCOMPARE(t.lanzador.started[0].executable, u"modBuscaVersiones.exe"_s);
            QCOMPARE(t.lanzador.started[0].caption, u"Buscar Actualizacion"_s);
        }
    }

    // An update search that is not installed is reported; the consent is kept
    // and the program goes on.
    void acceptWithoutSearcher()
    {
        TestEnvironment t(Backend::SQLite);
        t.lanzador.missingExecutables = {u"modBuscaVersiones.exe"_s};
        t.estado.BuscarActualizacionesActivo = false;
        FrmAceptarActualizaciones form(t.environment);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        control<QPushButton>(form, u"Command4"_s)->click();

        QCOMPARE(t.lanzador.menuFailures, QStringList {u"modBuscaVersiones.exe"_s});
        QVERIFY(!form.isVisible());
        QVERIFY(t.estado.BuscarActualizacionesActivo);
        QCOMPARE(filasConsentimiento(t.c(), updateConsentValue(t.estado)), qint64(1));
        QVERIFY(!t.ventanas.terminado.has_value());
    }

    void closing()
    {
        TestEnvironment t(Backend::SQLite);
        FrmAceptarActualizaciones form(t.environment);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        t.c().resetStatistics();
        control<QPushButton>(form, u"Command1"_s)->click();
        QVERIFY(!form.isVisible());
        QVERIFY(!t.estado.BuscarActualizacionesActivo);
        QCOMPARE(t.c().statistics().statements, std::uint64_t(0));
        QVERIFY(t.lanzador.started.isEmpty());
    }

    void presentation_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("programa");
        QTest::addColumn<bool>("edicion");
        QTest::newRow("KMO") << u"KMO"_s << u"Generico"_s << true;
        QTest::newRow("KMOTALLACOLOR") << u"KMOTALLACOLOR"_s << u"KMOTALLACOLOR"_s << false;
        QTest::newRow("PELUQUERIA") << u"PELUQUERIA"_s << u"PELUQUERIA"_s << false;
    }
    void presentation()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, programa);
        QFETCH(bool, edicion);
        TestEnvironment t(Backend::SQLite, tipo);
        t.estado.EsquemaColor = 1;
        FrmAceptarActualizaciones form(t.environment);
        QCOMPARE(control<QLabel>(form, u"lblPrograma"_s)->text(), programa);
        auto* frame8 = control<QWidget>(form, u"Frame8"_s);
        auto* frame1 = control<QWidget>(form, u"Frame1"_s);
        QCOMPARE(frame8->isVisibleTo(&form), !edicion);
        QCOMPARE(frame1->isVisibleTo(&form), edicion);
        if (edicion)
            QCOMPARE(frame1->geometry(), frame8->geometry());

        // The two text panels stay white whatever the colour scheme.
        QCOMPARE(backgroundColour(*control<QWidget>(form, u"Frame3"_s)), QColor(Qt::white));
        QCOMPARE(backgroundColour(*control<QWidget>(form, u"Frame4"_s)), QColor(Qt::white));
    }
};

QTEST_MAIN(TestAceptarActualizaciones)
#include "tst_aceptaractualizaciones.moc"
