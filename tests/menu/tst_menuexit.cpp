#include "components/ColourScheme.h"
#include "gui/ProgramExit.h"
#include "menu/MenuUtilities.h"
#include "MenuFixture.h"

#include <QTest>

// Leaving the program from the menu, accepting the migration, the menu's
// activation hand-overs, the update indicator and the verification switch.
class TestMenuExit : public QObject
{
    Q_OBJECT

    // This terminal (employee 5) and another one (employee 3), each with windows
    // listed in navegacionventanas, all of them open except "Sin ventana".
    static void prepareTerminals(MenuEnvironment& t, bool withOwnRow = true)
    {
        const QString thisTerminal = t.state.IdentificadorTerminal;
        if (withOwnRow)
            t.c().execute(u"insert into opciones_terminal (identificador, empleado) values (?, 5)"_s,
                          {thisTerminal});
        t.c().execute(u"insert into opciones_terminal (identificador, empleado) values ('OTRA', 3)"_s);
        const QList<std::pair<QString, QString>> windows {
            {thisTerminal, u"Stock"_s}, {thisTerminal, u"Portalyx"_s}, {thisTerminal, u"Sin ventana"_s},
            {thisTerminal, u"Caja"_s},  {u"OTRA"_s, u"Listados"_s},
        };
        for (const auto& [terminal, title] : windows)
            t.c().execute(u"insert into navegacionventanas (identificador, nomwind) values (?, ?)"_s,
                          {terminal, title});
        t.fake.windows.openTitles = {u"Stock"_s, u"Portalyx"_s, u"Caja"_s, u"Listados"_s};
    }
    static QVariant employeeOf(MenuEnvironment& t, const QString& terminal)
    {
        const QueryResult r
            = t.c().query(u"select empleado from opciones_terminal where identificador = ?"_s, {terminal});
        return r.isEmpty() ? QVariant() : r.value(0, u"empleado"_s);
    }
    static QStringList programsStarted(const MenuEnvironment& t)
    {
        QStringList list;
        for (const auto& p : t.fake.processes.started)
            list.append(p.program);
        return list;
    }
    // What every way out leaves behind: only this terminal's module windows
    // closed, the terminal released and freed, the program ended.
    static void checkTerminalReleased(MenuEnvironment& t)
    {
        QCOMPARE(t.fake.windows.closedTitles, (QStringList {u"Stock"_s, u"Caja"_s}));
        QVERIFY(t.fake.windows.openTitles.contains(u"Portalyx"_s));
        QVERIFY(t.fake.windows.openTitles.contains(u"Listados"_s));
        QCOMPARE(t.launcher.releasedTerminals, QStringList {t.state.IdentificadorTerminal});
        QCOMPARE(employeeOf(t, u"OTRA"_s).toInt(), 3);
        QCOMPARE(t.windows.finished, std::optional<int>(0));
        QVERIFY(t.windows.shown.isEmpty());
    }

private Q_SLOTS:
    void exit_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<bool>("multitienda");
        for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
            const QByteArray b = TestBackends::name(backend).toUtf8();
            QTest::addRow("%s una tienda", b.constData()) << backend << false;
            QTest::addRow("%s multitienda", b.constData()) << backend << true;
        }
    }
    void exit()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(bool, multitienda);
        MenuEnvironment t(backend);
        t.state.Multitienda = multitienda;
        t.state.BuscarActualizacionesActivo = false;
        prepareTerminals(t);

        exitProgram(t.e);

        checkTerminalReleased(t);
        QCOMPARE(employeeOf(t, t.state.IdentificadorTerminal).toInt(), -1);
        // The upload only in multi-store mode; the update search at every exit.
        QCOMPARE(t.launchedExecutables(),
                 multitienda ? QStringList {u"modEnvioTiendas.exe"_s} : QStringList {});
        if (multitienda)
            QCOMPARE(t.launcher.started.first().caption, u"Sube Datos"_s);
        QCOMPARE(t.fake.processes.started.size(), 1);
        const auto& searches = t.fake.processes.started.first();
        QCOMPARE(searches.program, u"modBuscaVersiones.exe"_s);
        QVERIFY(searches.arguments.isEmpty());
        QCOMPARE(searches.workingFolder, t.folder.path());
    }

    // A terminal without its row is not freed, and a missing update search or
    // upload does not keep the exit from finishing: the terminal is released and
    // the program ends normally.
    void exitWithoutRowOrSearcher_data() { TestBackends::addColumnAndRows(); }
    void exitWithoutRowOrSearcher()
    {
        PORTALYX_FETCH_BACKEND(backend);
        MenuEnvironment t(backend);
        t.state.Multitienda = true;
        prepareTerminals(t, false);
        t.fake.processes.failingPrograms = {u"modBuscaVersiones.exe"_s};
        t.launcher.missingExecutables = {u"modEnvioTiendas.exe"_s};

        exitProgram(t.e);

        checkTerminalReleased(t);
        QVERIFY(!employeeOf(t, t.state.IdentificadorTerminal).isValid());
        QVERIFY(t.fake.processes.started.isEmpty());
        QCOMPARE(t.launcher.menuFailures, QStringList {u"modEnvioTiendas.exe"_s});
        QCOMPARE(t.windows.finished, 0);
    }

    // The login's exit: the same steps without the update search and the end.
    void closeSessionWithoutUpload()
    {
        MenuEnvironment t(Backend::SQLite);
        t.state.Multitienda = true;
        prepareTerminals(t);

        closeTerminalSession(t.e, false);

        QVERIFY(t.launcher.started.isEmpty());
        QCOMPARE(t.fake.windows.closedTitles, (QStringList {u"Stock"_s, u"Caja"_s}));
        QCOMPARE(employeeOf(t, t.state.IdentificadorTerminal).toInt(), -1);
        QVERIFY(!t.windows.finished.has_value());
    }

    void migrationAccepted_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<bool>("migratorMissing");
        for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
            const QByteArray b = TestBackends::name(backend).toUtf8();
            QTest::addRow("%s", b.constData()) << backend << false;
            QTest::addRow("%s sin migrador", b.constData()) << backend << true;
        }
    }
    void migrationAccepted()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(bool, migratorMissing);
        MenuEnvironment t(backend);
        t.state.Multitienda = true;
        prepareTerminals(t);
        if (migratorMissing)
            t.fake.processes.failingPrograms = {u"modMigrador.exe"_s};

        acceptMigration(t.e);

        checkTerminalReleased(t);
        QCOMPARE(employeeOf(t, t.state.IdentificadorTerminal).toInt(), -1);
        // No upload and no update search on this path.
        QVERIFY(t.launcher.started.isEmpty());
        QCOMPARE(programsStarted(t), migratorMissing ? QStringList {} : QStringList {u"modMigrador.exe"_s});
    }

    void activation_data()
    {
        QTest::addColumn<Form>("menu");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("hayMigracion");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("multitienda");
        QTest::addColumn<bool>("actualizador");
        QTest::addColumn<bool>("pendingAfter");
        const auto P = Form::Principal;
        const auto K = Form::PrincipalKMO;
        QTest::newRow("pendiente") << P << u"26.5.1"_s << false << true << false << true << false;
        QTest::newRow("nada pendiente") << P << u"26.5.1"_s << false << false << false << false << false;
        QTest::newRow("25.4.1") << P << u"25.4.1"_s << false << true << true << false << true;
        QTest::newRow("25.4.2") << P << u"25.4.2"_s << false << true << false << true << false;
        QTest::newRow("kmo 25.4.1") << K << u"25.4.1"_s << false << true << true << true << false;
        QTest::newRow("multitienda") << P << u"26.5.1"_s << false << true << true << true << false;
        QTest::newRow("migracion") << P << u"26.5.1"_s << true << true << true << false << true;
        QTest::newRow("kmo migracion") << K << u"26.5.1"_s << true << true << true << false << true;
    }
    void activation()
    {
        QFETCH(Form, menu);
        QFETCH(QString, version);
        QFETCH(bool, hayMigracion);
        QFETCH(bool, pending);
        QFETCH(bool, multitienda);
        QFETCH(bool, actualizador);
        QFETCH(bool, pendingAfter);
        MenuEnvironment t(Backend::SQLite);
        const QStringList parts = version.split(u'.');
        t.fake.product.productVersion = {parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
        t.state.hayMigracion = hayMigracion;
        t.state.ActualizadorPendiente = pending;
        t.state.Multitienda = multitienda;

        activateMenu(t.e, menu);

        QCOMPARE(programsStarted(t),
                 actualizador ? QStringList {u"modInstalaVersion.exe"_s} : QStringList {});
        if (actualizador)
            QCOMPARE(t.fake.processes.started.first().workingFolder, t.folder.path());
        QCOMPARE(t.state.ActualizadorPendiente, pendingAfter);
        // The data receiver: in multi-store mode, unless a migration is on offer.
        const bool receiverStarts = multitienda && !hayMigracion;
        QCOMPARE(t.launchedExecutables(),
                 receiverStarts ? QStringList {u"modRecepcionTiendas.exe"_s} : QStringList {});
        if (receiverStarts)
            QCOMPARE(t.launcher.started.first().caption, u"Migracion"_s);
        QVERIFY(!t.windows.finished.has_value());
    }

    // The updater starts once per run; the receiver at each activation, also
    // of a later menu after a change of employee, but never while the one
    // started before still runs.
    void successiveActivations()
    {
        MenuEnvironment t(Backend::SQLite, u"KMO"_s);
        t.state.ActualizadorPendiente = true;
        t.state.Multitienda = true;
        t.fake.processes.failingPrograms = {u"modInstalaVersion.exe"_s};
        t.launcher.keepRunning = true;

        activateMenu(t.e, Form::PrincipalKMO);
        t.fake.processes.failingPrograms.clear();
        activateMenu(t.e, Form::PrincipalKMO);
        activateMenu(t.e, Form::Principal);
        // The first start failed silently and is not retried.
        QVERIFY(t.fake.processes.started.isEmpty());
        QVERIFY(!t.state.ActualizadorPendiente);
        QCOMPARE(t.launchedExecutables(), QStringList {u"modRecepcionTiendas.exe"_s});

        t.launcher.running.clear(); // the receiver has finished
        activateMenu(t.e, Form::Principal);
        QCOMPARE(t.launchedExecutables(), QStringList(2, u"modRecepcionTiendas.exe"_s));
    }

    // A receiver that is not installed is reported at the activation; the menu stays.
    void activationWithoutReceiver()
    {
        MenuEnvironment t(Backend::SQLite);
        t.state.Multitienda = true;
        t.launcher.missingExecutables = {u"modRecepcionTiendas.exe"_s};

        activateMenu(t.e, Form::Principal);

        QCOMPARE(t.launcher.menuFailures, QStringList {u"modRecepcionTiendas.exe"_s});
        QVERIFY(!t.windows.finished.has_value());
    }

    void updateIndicator()
    {
        QCOMPARE(colourFromNumber(updateIndicatorColour(true)), QColor(0xC0, 0xFF, 0xC0));
        QCOMPARE(colourFromNumber(updateIndicatorColour(false)), QColor(0xFF, 0xC0, 0xC0));
    }

    void parallelCheck_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<bool>("accepted");
        for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
            const QByteArray b = TestBackends::name(backend).toUtf8();
            QTest::addRow("%s si", b.constData()) << backend << true;
            QTest::addRow("%s no", b.constData()) << backend << false;
        }
    }
    void parallelCheck()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(bool, accepted);
        MenuEnvironment t(backend);
        prepareTerminals(t);
        for (int i = 0; i < 2; ++i)
            t.c().execute(
                u"insert into relaciones_fijas (indice, datoa) values ('Comprobacion_Quintrel', 'NO')"_s);
        t.testMessages.answers = {accepted ? MessageAnswer::Yes : MessageAnswer::No};

        QCOMPARE(enableParallelCheck(t.e), accepted);

        QCOMPARE(t.testMessages.shown.size(), 1);
        const auto& m = t.testMessages.shown.first();
        QCOMPARE(m.title, u"Comprobacion"_s);
        QCOMPARE(m.text,
                 u"Esta opcion activa un sistema de verificacion paralela. NO ACTIVE ESTA OPCION SI NO "
                 u"HA SIDO SUGERIDA Y RECOMENDADA POR QUORVEX.\r\nPulse SI para activarla"_s);
        QCOMPARE(m.icon, MessageIcon::Question);
        QCOMPARE(m.buttons, MessageButtons::YesNo);

        const QueryResult rows = t.c().query(
            u"select datoa from relaciones_fijas where indice = 'Comprobacion_Quintrel' order by datoa"_s);
        QStringList data;
        for (qsizetype i = 0; i < rows.rowCount(); ++i)
            data.append(rows.value(i, u"datoa"_s).toString());
        if (accepted) {
            QCOMPARE(data, QStringList {u"SI"_s});
            checkTerminalReleased(t);
            QCOMPARE(programsStarted(t), QStringList {u"modBuscaVersiones.exe"_s});
        } else {
            QCOMPARE(data, (QStringList {u"NO"_s, u"NO"_s}));
            QVERIFY(!t.windows.finished.has_value());
            QVERIFY(t.fake.windows.closeRequests.isEmpty());
            QVERIFY(t.fake.processes.started.isEmpty());
        }
    }
};

QTEST_MAIN(TestMenuExit)
#include "tst_menuexit.moc"
