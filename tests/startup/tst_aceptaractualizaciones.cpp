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

template<typename T> T* control(QWidget& form, const QString& name)
{
    T* found = form.findChild<T*>(name);
    if (!found)
        qFatal("falta el control %s", qPrintable(name));
    return found;
}

qint64 consentRows(Connection& c, const QString& datumA)
{
    return c.countRows(u"select * from relaciones_fijas where indice = 'ActivadoBuscarActualizaciones' "
                       "and datoa = ?"_s,
                       {datumA});
}

void insertRow(Connection& c, const QString& datumA)
{
    c.execute(u"insert into relaciones_fijas (indice, datoa) values ('ActivadoBuscarActualizaciones', ?)"_s,
              {datumA});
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
        t.state.IdentificadorTerminal = u"Caja 'uno'"_s;
        t.state.CodigoEquipo = u"PC'7"_s;
        const QString datum = u"Caja 'uno'PC'7"_s;
        QCOMPARE(updateConsentValue(t.state), datum);

        // Rows of other computers, or of this one under another indice, do not count.
        insertRow(t.c(), u"Caja 'uno'"_s);
        insertRow(t.c(), u"otro equipo"_s);
        t.c().execute(u"insert into relaciones_fijas (indice, datoa) values ('Idioma', ?)"_s, {datum});
        QVERIFY(!LeerBusquedaActualizaciones(t.c(), t.state));

        insertUpdateConsent(t.c(), t.state);
        QCOMPARE(consentRows(t.c(), datum), qint64(1));
        QVERIFY(LeerBusquedaActualizaciones(t.c(), t.state));

        insertUpdateConsent(t.c(), t.state);
        deleteUpdateConsent(t.c(), t.state);
        QVERIFY(!LeerBusquedaActualizaciones(t.c(), t.state));
        QCOMPARE(consentRows(t.c(), u"otro equipo"_s), qint64(1));
        QCOMPARE(t.c().countRows(u"select * from relaciones_fijas"_s), qint64(3));
    }

    void showingWritesNothing_data() { TestBackends::addColumnAndRows(); }
    // Showing the stored consent writes nothing, whichever way it is.
    void showingWritesNothing()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestEnvironment t(backend);
        const QString datum = updateConsentValue(t.state);
        for (const bool active : {false, true}) {
            if (active)
                insertRow(t.c(), datum);
            t.state.BuscarActualizacionesActivo = active;
            t.c().resetStatistics();
            FrmAceptarActualizaciones form(t.environment);
            QCOMPARE(control<QCheckBox>(form, u"chkActualizaciones"_s)->isChecked(), active);
            QCOMPARE(t.c().statistics().writes, std::uint64_t(0));
            QCOMPARE(t.state.BuscarActualizacionesActivo, active);
        }
        QCOMPARE(consentRows(t.c(), datum), qint64(1));
    }

    void checkAndUncheck_data() { TestBackends::addColumnAndRows(); }
    void checkAndUncheck()
    {
        PORTALYX_FETCH_BACKEND(backend);
        TestEnvironment t(backend);
        const QString datum = updateConsentValue(t.state);
        insertRow(t.c(), u"otro equipo"_s);
        FrmAceptarActualizaciones form(t.environment);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* checkBox = control<QCheckBox>(form, u"chkActualizaciones"_s);

        QTest::mouseClick(checkBox, Qt::LeftButton, {}, checkBox->rect().center());
        QVERIFY(t.state.BuscarActualizacionesActivo);
        QTest::mouseClick(checkBox, Qt::LeftButton, {}, checkBox->rect().center());
        QVERIFY(!t.state.BuscarActualizacionesActivo);
        QTest::mouseClick(checkBox, Qt::LeftButton, {}, checkBox->rect().center());
        QVERIFY(t.state.BuscarActualizacionesActivo);
        QCOMPARE(consentRows(t.c(), datum), qint64(1));

        // Unchecking removes every row of this computer, duplicates included.
        insertRow(t.c(), datum);
        insertRow(t.c(), datum);
        QTest::mouseClick(checkBox, Qt::LeftButton, {}, checkBox->rect().center());
        QVERIFY(!checkBox->isChecked());
        QVERIFY(!t.state.BuscarActualizacionesActivo);
        QCOMPARE(consentRows(t.c(), datum), qint64(0));
        QCOMPARE(consentRows(t.c(), u"otro equipo"_s), qint64(1));
        QVERIFY(t.launcher.started.isEmpty());
    }

    void accept_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<bool>("active");
        for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
            const QByteArray name = TestBackends::name(backend).toUtf8();
            QTest::addRow("%s desactivado", name.constData()) << backend << false;
            QTest::addRow("%s activado", name.constData()) << backend << true;
        }
    }
    void accept()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(bool, active);
        TestEnvironment t(backend);
        const QString datum = updateConsentValue(t.state);
        if (active)
            insertRow(t.c(), datum);
        t.state.BuscarActualizacionesActivo = active;
        FrmAceptarActualizaciones form(t.environment);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        control<QPushButton>(form, u"Command4"_s)->click();
        QVERIFY(!form.isVisible());
        QVERIFY(t.state.BuscarActualizacionesActivo);
        QCOMPARE(consentRows(t.c(), datum), qint64(1));
        if (active) {
            QVERIFY(t.launcher.started.isEmpty());
        } else {
            QCOMPARE(t.launcher.started.size(), 1);
            QCOMPARE(t.launcher.started[0].executable, u"modBuscaVersiones.exe"_s);
            QCOMPARE(t.launcher.started[0].caption, u"Buscar Actualizacion"_s);
        }
    }

    // An update search that is not installed is reported; the consent is kept
    // and the program goes on.
    void acceptWithoutSearcher()
    {
        TestEnvironment t(Backend::SQLite);
        t.launcher.missingExecutables = {u"modBuscaVersiones.exe"_s};
        t.state.BuscarActualizacionesActivo = false;
        FrmAceptarActualizaciones form(t.environment);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        control<QPushButton>(form, u"Command4"_s)->click();

        QCOMPARE(t.launcher.menuFailures, QStringList {u"modBuscaVersiones.exe"_s});
        QVERIFY(!form.isVisible());
        QVERIFY(t.state.BuscarActualizacionesActivo);
        QCOMPARE(consentRows(t.c(), updateConsentValue(t.state)), qint64(1));
        QVERIFY(!t.windows.finished.has_value());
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
        QVERIFY(!t.state.BuscarActualizacionesActivo);
        QCOMPARE(t.c().statistics().statements, std::uint64_t(0));
        QVERIFY(t.launcher.started.isEmpty());
    }

    void presentation_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("edition");
        QTest::newRow("KMO") << u"KMO"_s << u"Generico"_s << true;
        QTest::newRow("KMOTALLACOLOR") << u"KMOTALLACOLOR"_s << u"KMOTALLACOLOR"_s << false;
        QTest::newRow("PELUQUERIA") << u"PELUQUERIA"_s << u"PELUQUERIA"_s << false;
    }
    void presentation()
    {
        QFETCH(QString, type);
        QFETCH(QString, program);
        QFETCH(bool, edition);
        TestEnvironment t(Backend::SQLite, type);
        t.state.EsquemaColor = 1;
        FrmAceptarActualizaciones form(t.environment);
        QCOMPARE(control<QLabel>(form, u"lblPrograma"_s)->text(), program);
        auto* frame8 = control<QWidget>(form, u"Frame8"_s);
        auto* frame1 = control<QWidget>(form, u"Frame1"_s);
        QCOMPARE(frame8->isVisibleTo(&form), !edition);
        QCOMPARE(frame1->isVisibleTo(&form), edition);
        if (edition)
            QCOMPARE(frame1->geometry(), frame8->geometry());

        // The two text panels stay white whatever the colour scheme.
        QCOMPARE(backgroundColour(*control<QWidget>(form, u"Frame3"_s)), QColor(Qt::white));
        QCOMPARE(backgroundColour(*control<QWidget>(form, u"Frame4"_s)), QColor(Qt::white));
    }
};

QTEST_MAIN(TestAceptarActualizaciones)
#include "tst_aceptaractualizaciones.moc"
