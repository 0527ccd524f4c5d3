#include "menu/MenuUtilities.h"
#include "MenuFixture.h"
#include "platform/PlatformError.h"

#include <QPushButton>
#include <QTest>

// Clicks on the menus' entries: the access test, what each entry starts, the
// hand-over rows and the change of employee.
class TestMenuEntries : public QObject
{
    Q_OBJECT

    static void insertDataTransfer(Connection& c, const QString& terminal, int index, const QString& value)
    {
        c.execute(
            u"insert into pasardatos (indice, terminal, formulario, valor) values (?, ?, 'frmFicha', ?)"_s,
            {index, terminal, value});
    }
    static QList<int> indicesOf(Connection& c, const QString& terminal)
    {
        const QueryResult r
            = c.query(u"select indice from pasardatos where terminal = ? order by indice"_s, {terminal});
        QList<int> indices;
        for (qsizetype i = 0; i < r.rowCount(); ++i)
            indices.append(r.value(i, u"indice"_s).toInt());
        return indices;
    }

private Q_SLOTS:
    void accessDenied_data()
    {
        QTest::addColumn<Form>("menu");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("user");
        QTest::newRow("stock") << Form::Principal << u"cmd_Stock"_s << u"lblStock"_s
                               << u"Terminal: CAJA1 - Usuario: Ana"_s;
        QTest::newRow("sms") << Form::Principal << u"Command2"_s << u"Command1"_s << u"Terminal: CAJA1"_s;
        QTest::newRow("agenda") << Form::Principal << u"cmd_Agenda"_s << u"lblAgenda"_s
                                << u"Terminal: CAJA1 - Usuario: Ana"_s;
        // The reduced menu's label begins with "Apertura: ", quoted as it is.
        QTest::newRow("kmo caja") << Form::PrincipalKMO << u"cmd_Caja"_s << u"lblCaja"_s
                                  << u"Apertura: Ana"_s;
    }
    void accessDenied()
    {
        QFETCH(Form, menu);
        QFETCH(QString, button);
        QFETCH(QString, access);
        QFETCH(QString, user);
        MenuEnvironment t(Backend::SQLite);
        TestView view;
        view.disabled = {access};
        view.user = user;

        QCOMPARE(launchEntry(t.e, menu, button, view), EntryResult::Denied);

        QCOMPARE(t.testMessages.shown.size(), 1);
        const auto& m = t.testMessages.shown.first();
        QCOMPARE(m.title, u"Permiso denegado"_s);
        QCOMPARE(m.text, u"El "_s + user + u" no tiene permisos para entrar en este modulo"_s);
        QCOMPARE(m.icon, MessageIcon::Information);
        QCOMPARE(m.buttons, MessageButtons::Ok);
        QVERIFY(t.launcher.started.isEmpty());
        QVERIFY(t.fake.processes.started.isEmpty());
    }

    // Entries with an access test, allowed: the executable (by program type for
    // the cash register and the appointment book) and the caption handed over.
    void launchAllowed_data()
    {
        QTest::addColumn<Form>("menu");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("legend");
        const auto P = Form::Principal;
        const auto K = Form::PrincipalKMO;
        // The caption is the caption button's text at click time (it may be translated).
        QTest::newRow("stock") << P << u"PELUQUERIA"_s << u"cmd_Stock"_s << u"modInventario.exe"_s
                               << u"Almacén"_s;
        QTest::newRow("stock por su leyenda")
            << P << u"PELUQUERIA"_s << u"lblStock"_s << u"modInventario.exe"_s << u"Almacén"_s;
        QTest::newRow("tratamientos") << P << u"ESTETICA"_s << u"Command17"_s << u"modTratamientos.exe"_s
                                      << u"Historias clinicas  /  Tratamientos"_s;
        QTest::newRow("kmo listados")
            << K << u"KMO"_s << u"cmd_Listados"_s << u"modInformes.exe"_s << u"Listados"_s;
        QTest::newRow("kmo promociones")
            << K << u"KMO"_s << u"lblPromociones"_s << u"modOfertas.exe"_s << u"Promociones"_s;

        const QList<std::pair<QString, QString>> boxes {
            {u"SPA"_s, u"modCobroSpa.exe"_s},          {u"PANADERIA"_s, u"modCobroKmo.exe"_s},
            {u"PERFUMERIA"_s, u"modCobroKmo.exe"_s},   {u"SUPERMERCADO"_s, u"modCobroKmo.exe"_s},
            {u"ZAPATERIA"_s, u"modCobroModa.exe"_s},   {u"TALLACOLOR"_s, u"modCobroModa.exe"_s},
            {u"DROGUERIA"_s, u"modCobroSalon.exe"_s},  {u"RESTAURANTE"_s, u"modCobroSalon.exe"_s},
            {u"COPAS"_s, u"modCobroSalon.exe"_s},      {u"FASTFOOD"_s, u"modCobroSalon.exe"_s},
            {u"PELUQUERIA"_s, u"modCobroSalon.exe"_s}, {u"KMOTALLACOLOR"_s, u"modCobroSalon.exe"_s},
        };
        for (const auto& [type, executable] : boxes)
            QTest::addRow("caja %s", qPrintable(type))
                << P << type << u"cmd_Caja"_s << executable << u"Caja"_s;
        QTest::newRow("kmo caja KMO") << K << u"KMO"_s << u"cmd_Caja"_s << u"modCobroKmo.exe"_s << u"Caja"_s;

        for (const QString& type : {u"PERFUMERIA"_s, u"TALLACOLOR"_s, u"PANADERIA"_s, u"ZAPATERIA"_s})
            QTest::addRow("agenda %s", qPrintable(type))
                << P << type << u"cmd_Agenda"_s << u"modCitasTienda.exe"_s << u"Agenda General"_s;
        QTest::newRow("kmo agenda KMO")
            << K << u"KMO"_s << u"lblAgenda"_s << u"modCitasTienda.exe"_s << u"Agenda General"_s;
        for (const QString& type : {u"PELUQUERIA"_s, u"SUPERMERCADO"_s, u"SPA"_s, u"KMOPELUQUERIA"_s})
            QTest::addRow("agenda %s", qPrintable(type))
                << P << type << u"cmd_Agenda"_s << u"modCitas.exe"_s << u"Agenda"_s;
        QTest::newRow("kmo agenda KMOPELUQUERIA")
            << K << u"KMOPELUQUERIA"_s << u"cmd_Agenda"_s << u"modCitas.exe"_s << u"Agenda"_s;
    }
    void launchAllowed()
    {
        QFETCH(Form, menu);
        QFETCH(QString, type);
        QFETCH(QString, button);
        QFETCH(QString, executable);
        QFETCH(QString, legend);
        MenuEnvironment t(Backend::SQLite, type);
        TestView view;
        view.texts = {{u"lblStock"_s, u"Almacén"_s},
                      {u"lblCaja"_s, u"Caja"_s},
                      {u"lblAgenda"_s, u"Agenda"_s},
                      {u"lblListados"_s, u"Listados"_s},
                      {u"lblPromociones"_s, u"Promociones"_s},
                      {u"Command16"_s, u"Historias clinicas  /  Tratamientos"_s}};
        // Other modules being forbidden does not matter.
        view.disabled = {u"lblConfiguracion"_s, u"lblBonos"_s, u"Command1"_s};

        QCOMPARE(launchEntry(t.e, menu, button, view), EntryResult::Launched);

        QCOMPARE(view.queried.size(), 1);
        QCOMPARE(t.launcher.started.size(), 1);
        QCOMPARE(t.launcher.started.first().executable, executable);
        QCOMPARE(t.launcher.started.first().caption, legend);
        // Through the form that reports a module that cannot be started.
        QVERIFY(t.launcher.started.first().fromMenu);
        QVERIFY(t.testMessages.shown.isEmpty());
    }

    // Entries without an access test start even when every caption button is disabled.
    void withoutAccessCheck_data()
    {
        QTest::addColumn<Form>("menu");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("legend");
        const auto P = Form::Principal;
        const auto K = Form::PrincipalKMO;
        QTest::newRow("historia clinica")
            << P << u"Command15"_s << u"modFichaClinica.exe"_s << u"Ficha Clientes"_s;
        QTest::newRow("historia clinica leyenda")
            << P << u"Command14"_s << u"modFichaClinica.exe"_s << u"Ficha Clientes"_s;
        QTest::newRow("acerca de") << P << u"cmd_Acercade"_s << u"modInformacion.exe"_s << u"Acerca de..."_s;
        QTest::newRow("red") << P << u"cmdConexionRed"_s << u"modConexionRed.exe"_s << u"ConexionLAN"_s;
        QTest::newRow("kmo acerca de")
            << K << u"lblAcercade"_s << u"modInformacion.exe"_s << u"Acerca de..."_s;
        QTest::newRow("kmo red") << K << u"cmdConexionRed"_s << u"modConexionRed.exe"_s << u"ConexionLAN"_s;
        QTest::newRow("kmo asistencia") << K << u"cmdAsistencia"_s << u"modSoporte.exe"_s << u"Asistencia"_s;
        QTest::newRow("kmo condiciones")
            << K << u"cmdCondicionesUso"_s << u"modTerminosUso.exe"_s << u"CondicionesUso"_s;
    }
    void withoutAccessCheck()
    {
        QFETCH(Form, menu);
        QFETCH(QString, button);
        QFETCH(QString, executable);
        QFETCH(QString, legend);
        MenuEnvironment t(Backend::SQLite, u"SPA"_s);
        TestView view;
        view.allDisabled = true;
        view.texts = {{u"lblAcercade"_s, u"Acerca de..."_s}};

        QCOMPARE(launchEntry(t.e, menu, button, view), EntryResult::Launched);

        QVERIFY(view.queried.isEmpty());
        QVERIFY(t.testMessages.shown.isEmpty());
        QCOMPARE(t.launcher.started.size(), 1);
        QCOMPARE(t.launcher.started.first().executable, executable);
        QCOMPARE(t.launcher.started.first().caption, legend);
    }

    // Buttons that start nothing: the hidden pairs, and entries of the other menu.
    void withoutAction_data()
    {
        QTest::addColumn<Form>("menu");
        QTest::addColumn<QString>("button");
        const auto P = Form::Principal;
        const auto K = Form::PrincipalKMO;
        QTest::newRow("aplicaciones") << P << u"cmd_Aplicaciones"_s;
        QTest::newRow("herramientas spa") << P << u"lblHerramientasSpa"_s;
        QTest::newRow("facturas") << P << u"cmd_MtoFacturas"_s;
        QTest::newRow("asistencia solo en kmo") << P << u"cmdAsistencia"_s;
        QTest::newRow("kmo sin sms") << K << u"Command2"_s;
        QTest::newRow("kmo sin bonos") << K << u"cmd_Bonos"_s;
        QTest::newRow("kmo sin historia clinica") << K << u"Command15"_s;
        QTest::newRow("desconocido") << P << u"cmd_Nada"_s;
        QTest::newRow("sin nombre") << K << QString();
    }
    void withoutAction()
    {
        QFETCH(Form, menu);
        QFETCH(QString, button);
        MenuEnvironment t(Backend::SQLite);
        TestView view;
        view.allDisabled = true;

        QCOMPARE(launchEntry(t.e, menu, button, view), EntryResult::NoOp);

        QVERIFY(t.testMessages.shown.isEmpty());
        QVERIFY(t.launcher.started.isEmpty());
        QVERIFY(t.windows.shown.isEmpty());
    }

    // A module that cannot be started is reported by the launcher and the menu
    // stays: nothing ends, and the next entry still starts.
    void launcherFailure()
    {
        MenuEnvironment t(Backend::SQLite);
        t.launcher.missingExecutables = {u"modInventario.exe"_s};
        TestView view;
        QCOMPARE(launchEntry(t.e, Form::Principal, u"cmd_Stock"_s, view), EntryResult::NotStarted);
        QCOMPARE(t.launcher.menuFailures, QStringList {u"modInventario.exe"_s});
        QVERIFY(!t.windows.finished.has_value());
        QCOMPARE(launchEntry(t.e, Form::Principal, u"cmd_Listados"_s, view), EntryResult::Launched);
        QCOMPARE(t.launchedExecutables(), QStringList {u"modInformes.exe"_s});
    }

    // Clinical history drops every hand-over row of the terminal, "Acerca de..."
    // exactly one row with the lowest indice; other terminals' rows stay.
    void handOverRows_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<int>>("remaining");
        for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
            const QByteArray b = TestBackends::name(backend).toUtf8();
            QTest::addRow("%s ficha tres", b.constData())
                << backend << u"Command15"_s << QList<int> {4, 2, 7} << QList<int> {};
            QTest::addRow("%s ficha ninguna", b.constData())
                << backend << u"Command15"_s << QList<int> {} << QList<int> {};
            QTest::addRow("%s acerca tres", b.constData())
                << backend << u"cmd_Acercade"_s << QList<int> {4, 2, 7} << QList<int> {4, 7};
            QTest::addRow("%s acerca empate", b.constData())
                << backend << u"lblAcercade"_s << QList<int> {3, 2, 2} << QList<int> {2, 3};
            QTest::addRow("%s acerca ninguna", b.constData())
                << backend << u"cmd_Acercade"_s << QList<int> {} << QList<int> {};
        }
    }
    void handOverRows()
    {
        PORTALYX_FETCH_BACKEND(backend);
        QFETCH(QString, button);
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, remaining);
        MenuEnvironment t(backend, u"ESTETICA"_s);
        // A quote in the identity must not change the statements.
        t.state.IdentificadorTerminal = u"CAJA'1"_s;
        t.state.CodigoEquipo = u"PC-9"_s;
        const QString key = u"CAJA'1PC-9"_s;
        for (qsizetype i = 0; i < rows.size(); ++i)
            insertDataTransfer(t.c(), key, rows.at(i), QString::number(i));
        insertDataTransfer(t.c(), u"CAJA'1"_s, 1, u"solo identificador"_s);
        insertDataTransfer(t.c(), u"OTRAPC-9"_s, 1, u"otro terminal"_s);
        TestView view;
        view.allDisabled = true;

        QCOMPARE(launchEntry(t.e, Form::Principal, button, view), EntryResult::Launched);

        QCOMPARE(indicesOf(t.c(), key), remaining);
        QCOMPARE(indicesOf(t.c(), u"CAJA'1"_s), QList<int> {1});
        QCOMPARE(indicesOf(t.c(), u"OTRAPC-9"_s), QList<int> {1});
        QCOMPARE(t.launcher.started.size(), 1);
    }

    // The change of employee closes this terminal's module windows, shows the
    // menu's login and nothing of the exit happens.
    void employeeChange_data()
    {
        QTest::addColumn<Form>("menu");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("button");
        QTest::addColumn<Form>("login");
        QTest::newRow("principal") << Form::Principal << u"PELUQUERIA"_s << u"cmd_NivelesAcceso"_s
                                   << Form::Contrasena;
        QTest::newRow("principal leyenda")
            << Form::Principal << u"KMOTALLACOLOR"_s << u"lblNivelesAcceso"_s << Form::Contrasena;
        QTest::newRow("kmo KMO") << Form::PrincipalKMO << u"KMO"_s << u"cmd_NivelesAcceso"_s
                                 << Form::ContrasenaKMO;
        QTest::newRow("kmo KMOPELUQUERIA")
            << Form::PrincipalKMO << u"KMOPELUQUERIA"_s << u"lblNivelesAcceso"_s << Form::Contrasena;
    }
    void employeeChange()
    {
        QFETCH(Form, menu);
        QFETCH(QString, type);
        QFETCH(QString, button);
        QFETCH(Form, login);
        MenuEnvironment t(Backend::SQLite, type);
        t.state.Multitienda = true;
        const QString terminal = t.state.IdentificadorTerminal;
        t.c().execute(u"insert into opciones_terminal (identificador, empleado) values (?, 5)"_s, {terminal});
        for (const QString& window : {u"Stock"_s, u"Portalyx"_s})
            t.c().execute(u"insert into navegacionventanas (identificador, nomwind) values (?, ?)"_s,
                          {terminal, window});
        t.fake.windows.openTitles = {u"Stock"_s, u"Portalyx"_s};
        TestView view;
        view.allDisabled = true;

        QCOMPARE(launchEntry(t.e, menu, button, view), EntryResult::EmployeeChange);

        QCOMPARE(t.fake.windows.closedTitles, QStringList {u"Stock"_s});
        QCOMPARE(t.windows.shown, QList<Form> {login});
        QVERIFY(!t.windows.finished.has_value());
        QVERIFY(t.launcher.started.isEmpty());
        QVERIFY(t.launcher.releasedTerminals.isEmpty());
        QVERIFY(t.fake.processes.started.isEmpty());
        QCOMPARE(t.c().query(u"select empleado from opciones_terminal"_s).value(0, u"empleado"_s).toInt(), 5);
    }

    // Command3 stores the menu's texts for translation.
    void captionGeneration()
    {
        MenuEnvironment t(Backend::SQLite);
        QWidget menu;
        menu.setObjectName(u"frmPrincipal"_s);
        auto* button = new QPushButton(u"Stock"_s, &menu);
        button->setObjectName(u"lblStock"_s);

        generateCaptions(t.e, menu);

        const QueryResult r = t.c().query(
            u"select texto from Traducciones where Form = 'frmPrincipal' and control = 'lblStock'"_s);
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.value(0, u"texto"_s).toString(), u"Stock"_s);
    }
};

QTEST_MAIN(TestMenuEntries)
#include "tst_menuentries.moc"
