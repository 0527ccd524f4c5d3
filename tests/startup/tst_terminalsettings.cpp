#include "common/Error.h"
#include "common/InstallationSettings.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/NumeroTerminal.h"
#include "components/SuiteUtil.h"
#include "db/Connection.h"
#include "FakeSuiteUtil.h"
#include "platform/fake/FakePlatform.h"
#include "startup/Regional.h"
#include "startup/TerminalSettings.h"
#include "TestDatabases.h"
#include "TestShop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

void touch(const QString& path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

void addTerminal(Connection& c, const QString& id, const QString& terminal, const QVariant& version,
                 const QString& date = u"01/01/2025"_s)
{
    c.execute(u"insert into opciones_terminal (identificador, terminal, empleado, Aumento_X, Aumento_Y, "
              "Tipo_Letra, id_color, AnimacionesActivas, Version, fechaactualizacion) "
              "values (?,?,?,?,?,?,?,?,?,?)"_s,
              {id, terminal, 7, 12000.0, 9000.0, 2, 5, true, version, date});
}

QVariantList terminalRow(Connection& c, const QString& id)
{
    const QueryResult r = c.query(
        u"select terminal, id_color, Tipo_Letra, Aumento_X, Aumento_Y, ColorPredefinido, AnimacionesActivas, "
        "Version, fechaactualizacion from opciones_terminal where identificador = ?"_s,
        {id});
    if (r.isEmpty())
        return {};
    return {r.value(0, u"terminal"_s).toString(),          r.value(0, u"id_color"_s).toInt(),
            r.value(0, u"Tipo_Letra"_s).toInt(),           r.value(0, u"Aumento_X"_s).toDouble(),
            r.value(0, u"Aumento_Y"_s).toDouble(),         r.value(0, u"ColorPredefinido"_s).toBool(),
            r.value(0, u"AnimacionesActivas"_s).toBool(),  r.value(0, u"Version"_s).toString(),
            r.value(0, u"fechaactualizacion"_s).toString()};
}

class NoChoice : public ChoicePresenter
{
public:
    std::optional<int> choose(const ChoiceRequest&) override { return std::nullopt; }
};

} // namespace

class TestTerminalSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tipoPrograma_data();
    void tipoPrograma();
    void tituloEdicion();
    void savedVersion_data();
    void savedVersion();
    void compararVersiones_data();
    void compararVersiones();

    void newTerminal_data() { TestBackends::addColumnAndRows(); }
    void newTerminal();
    void terminalVersion_data();
    void terminalVersion();
    void identifierWithQuote_data() { TestBackends::addColumnAndRows(); }
    void identifierWithQuote();
    void repararTamanoTerminal_data() { TestBackends::addColumnAndRows(); }
    void repararTamanoTerminal();
    void cargarOpciones_data() { TestBackends::addColumnAndRows(); }
    void cargarOpciones();
    void emptyOptions_data() { TestBackends::addColumnAndRows(); }
    void emptyOptions();
    void multitienda_data();
    void multitienda();
    void photos();

    void dateFormat();
    void cargarPais_data() { TestBackends::addColumnAndRows(); }
    void cargarPais();
};

void TestTerminalSettings::tipoPrograma_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("label");
    QTest::newRow("PELUQUERIA") << u"PELUQUERIA"_s << 1 << u"Peluqueria "_s;
    QTest::newRow("ESTETICA") << u"ESTETICA"_s << 2 << u"Estetica "_s;
    QTest::newRow("CLINICAS") << u"CLINICAS"_s << 4 << u"Clinicas de Estetica"_s;
    QTest::newRow("KMO") << u"KMO"_s << 3 << u"KMO "_s;
    QTest::newRow("TALLACOLOR") << u"TALLACOLOR"_s << 3 << u"Tallas y Colores "_s;
    QTest::newRow("SUPERMERCADO") << u"SUPERMERCADO"_s << 1 << u"Supermercado "_s;
    QTest::newRow("PANADERIA") << u"PANADERIA"_s << 2 << u"Panaderia "_s;
    QTest::newRow("ZAPATERIA") << u"ZAPATERIA"_s << 0 << QString();
    QTest::newRow("KMOTALLACOLOR") << u"KMOTALLACOLOR"_s << 0 << QString();
    QTest::newRow("RESTAURANTE") << u"RESTAURANTE"_s << 0 << QString();
}

void TestTerminalSettings::tipoPrograma()
{
    QFETCH(QString, type);
    QFETCH(int, color);
    QFETCH(QString, label);
    QCOMPARE(newTerminalColour(ProgramType::parse(type)), color);
    QCOMPARE(shortcutLabel(ProgramType::parse(type)), label);
}

void TestTerminalSettings::tituloEdicion()
{
    const ProgramType editions[] {ProgramType::KmoTallaColor, ProgramType::Kmo, ProgramType::KmoPeluqueria};
    QSet<QString> titles;
    for (const ProgramType type : editions) {
        QVERIFY(!type.editionTitle().isEmpty());
        QVERIFY(type.editionTitle() != type.code());
        titles.insert(type.editionTitle());
    }
    QCOMPARE(titles.size(), 3);
    QCOMPARE(ProgramType(ProgramType::Peluqueria).editionTitle(), u"PELUQUERIA"_s);
    QCOMPARE(ProgramType(ProgramType::Restaurante).editionTitle(), u"RESTAURANTE"_s);
}

void TestTerminalSettings::savedVersion_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("withDots");
    QTest::newRow("four") << u"2541"_s << u"25.4.1"_s;
    QTest::newRow("five") << u"26101"_s << u"26.10.1"_s;
    QTest::newRow("empty") << QString() << u"00.0.0"_s;
    QTest::newRow("bar") << u"2651|x"_s << u"26.5.1"_s;
    QTest::newRow("five with bar") << u"26101|2651"_s << u"26.10.1"_s;
}

void TestTerminalSettings::savedVersion()
{
    QFETCH(QString, saved);
    QFETCH(QString, withDots);
    QCOMPARE(savedDottedVersion(saved), withDots);
}

void TestTerminalSettings::compararVersiones_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("newer");
    QTest::newRow("major") << u"26.5.1"_s << u"25.4.1"_s << true;
    QTest::newRow("older major") << u"26.5.1"_s << u"27.0.0"_s << false;
    QTest::newRow("equal") << u"26.5.1"_s << u"26.5.1"_s << false;
    QTest::newRow("revision") << u"26.5.2"_s << u"26.5.1"_s << true;
    QTest::newRow("older revision") << u"26.5.1"_s << u"26.5.2"_s << false;
    QTest::newRow("minor by number") << u"26.10.1"_s << u"26.9.9"_s << true;
    QTest::newRow("older minor") << u"26.5.1"_s << u"26.10.1"_s << false;
    QTest::newRow("minor wins over revision") << u"26.6.0"_s << u"26.5.9"_s << true;
    QTest::newRow("empty stored") << u"26.5.1"_s << u"00.0.0"_s << true;
    QTest::newRow("no number is 0") << u"26.5.1"_s << u"26.5.a"_s << true;
    QTest::newRow("leading number") << u"26.5.1x"_s << u"26.5.0"_s << true;
    QTest::newRow("leading number equal") << u"26.5.1x"_s << u"26.5.1"_s << false;
}

void TestTerminalSettings::compararVersiones()
{
    QFETCH(QString, current);
    QFETCH(QString, saved);
    QFETCH(bool, newer);
    QCOMPARE(CompararVersiones(current, saved), newer);
}

void TestTerminalSettings::newTerminal()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    Connection& c = shop.c();
    QCOMPARE(NumeroNuevoTerminal(c), u"1"_s);
    for (int i = 1; i <= 3; ++i)
        addTerminal(c, u"OTRO%1"_s.arg(i), QString::number(i), u"2651"_s);
    c.execute(u"create table Agenda_Terminal_Empleados(terminal long null, empleado long null, posicion int "
              "null, tienda text(50) null)"_s);
    c.execute(u"insert into Empleados (Codigo,Nombre,baja,mostrar_agenda,posicion) values (?,?,?,?,?)"_s,
              {11, u"Ana"_s, false, true, 1});

    FakePlatform fake;
    fake.screen.size = QSizeF(19200, 10800);
    Platform platform = fake.platform();
    RunState state;
    state.TipoPrograma = ProgramType::Kmo;
    state.IdentificadorTerminal = u"CAJA1"_s;
    QCOMPARE(NumeroTerminal(c, state), QString());

    CargarTerminal(c, state, platform);

    const QVariantList expected {u"4"_s, 3, 1, 19200.0, 10450.0, true, true, u"2651"_s, u"14/05/2026"_s};
    QCOMPARE(terminalRow(c, u"CAJA1"_s), expected);
    QCOMPARE(state.AnimacionesActivas, false);
    QCOMPARE(NumeroTerminal(c, state), u"4"_s);
    QCOMPARE(c.countRows(u"select * from Agenda_Terminal_Empleados where terminal = 4"_s), 1);

    // The next start reads the row's value.
    CargarTerminal(c, state, platform);
    QCOMPARE(state.AnimacionesActivas, true);
    QCOMPARE(c.countRows(u"select * from opciones_terminal"_s), 4);
}

void TestTerminalSettings::terminalVersion_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("saved");
    QTest::addColumn<bool>("writes");
    QTest::addColumn<bool>("renames");
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const QByteArray b = TestBackends::name(backend).toUtf8();
        QTest::newRow(QByteArray(b + " major changed").constData())
            << backend << u"PELUQUERIA"_s << QVariant(u"2541"_s) << true << true;
        QTest::newRow(QByteArray(b + " same version").constData())
            << backend << u"PELUQUERIA"_s << QVariant(u"2651"_s) << false << false;
        QTest::newRow(QByteArray(b + " newer stored").constData())
            << backend << u"PELUQUERIA"_s << QVariant(u"2710"_s) << false << false;
        QTest::newRow(QByteArray(b + " minor changed").constData())
            << backend << u"PELUQUERIA"_s << QVariant(u"2641"_s) << true << false;
        QTest::newRow(QByteArray(b + " empty").constData())
            << backend << u"PELUQUERIA"_s << QVariant(u""_s) << true << true;
        QTest::newRow(QByteArray(b + " null").constData())
            << backend << u"PELUQUERIA"_s << QVariant() << true << true;
        QTest::newRow(QByteArray(b + " ZAPATERIA").constData())
            << backend << u"ZAPATERIA"_s << QVariant(u"2541"_s) << true << true;
    }
}

void TestTerminalSettings::terminalVersion()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, type);
    QFETCH(QVariant, saved);
    QFETCH(bool, writes);
    QFETCH(bool, renames);
    TestShop shop(backend);
    Connection& c = shop.c();
    addTerminal(c, u"CAJA1"_s, u"1"_s, saved);
    addTerminal(c, u"CAJA2"_s, u"2"_s, u"2541"_s);

    QTemporaryDir desktop;
    QVERIFY(desktop.isValid());
    const QString label = shortcutLabel(ProgramType::parse(type));
    const QString lastYearsShortcut = desktop.filePath(label + u"2025.desktop"_s);
    const QString fresh = desktop.filePath(label + u"2026.desktop"_s);
    touch(lastYearsShortcut);

    FakePlatform fake;
    fake.shell.desktop = desktop.path();
    Platform platform = fake.platform();
    RunState state;
    state.TipoPrograma = ProgramType::parse(type);
    state.IdentificadorTerminal = u"CAJA1"_s;
    c.resetStatistics();

    CargarTerminal(c, state, platform);

    QCOMPARE(state.AnimacionesActivas, true);
    const QVariantList row = terminalRow(c, u"CAJA1"_s);
    if (writes) {
        QCOMPARE(row.at(7).toString(), u"2651"_s);
        QCOMPARE(row.at(8).toString(), u"14/05/2026"_s);
    } else {
        QCOMPARE(c.statistics().writes, 0u);
        QCOMPARE(row.at(8).toString(), u"01/01/2025"_s);
    }
    QCOMPARE(QFile::exists(fresh), renames);
    QCOMPARE(QFile::exists(lastYearsShortcut), !renames);
    // The other terminal's row is left alone.
    QCOMPARE(terminalRow(c, u"CAJA2"_s).at(7).toString(), u"2541"_s);
}

void TestTerminalSettings::identifierWithQuote()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    Connection& c = shop.c();
    const QString id = u"CAJA'1\" or 1=1 --"_s;
    addTerminal(c, u"OTRO"_s, u"1"_s, u"2651"_s, u"02/02/2026"_s);
    addTerminal(c, id, u"2"_s, u"2541"_s, u"03/03/2026"_s);
    FakePlatform fake;
    Platform platform = fake.platform();
    RunState state;
    state.TipoPrograma = ProgramType::Peluqueria;
    state.IdentificadorTerminal = id;

    QCOMPARE(NumeroTerminal(c, state), u"2"_s);
    CargarFechaActualizacion(c, state);
    QCOMPARE(state.FechaActualizacion, u"03/03/2026"_s);
    CargarTerminal(c, state, platform);
    QCOMPARE(c.countRows(u"select * from opciones_terminal"_s), 2);
    QCOMPARE(terminalRow(c, id).at(7).toString(), u"2651"_s);
    QCOMPARE(terminalRow(c, u"OTRO"_s).at(8).toString(), u"02/02/2026"_s);
}

void TestTerminalSettings::repararTamanoTerminal()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    Connection& c = shop.c();
    addTerminal(c, u"CAJA1"_s, u"1"_s, u"2651"_s);
    addTerminal(c, u"CAJA2"_s, u"2"_s, u"2651"_s);
    c.execute(u"update opciones_terminal set Aumento_Y = 0"_s);
    FakePlatform fake;
    fake.screen.size = QSizeF(19200, 10800);
    Platform platform = fake.platform();
    RunState state;
    state.IdentificadorTerminal = u"CAJA1"_s;

    RepararTamanoTerminal(c, state, platform);
    QCOMPARE(terminalRow(c, u"CAJA1"_s).mid(3, 2), (QVariantList {19200.0, 10450.0}));
    QCOMPARE(terminalRow(c, u"CAJA2"_s).mid(3, 2), (QVariantList {12000.0, 0.0}));

    // A size without zeros is left as it is.
    c.resetStatistics();
    fake.screen.size = QSizeF(15360, 11520);
    RepararTamanoTerminal(c, state, platform);
    QCOMPARE(c.statistics().writes, 0u);
    QCOMPARE(terminalRow(c, u"CAJA1"_s).mid(3, 2), (QVariantList {19200.0, 10450.0}));
}

void TestTerminalSettings::cargarOpciones()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    Connection& c = shop.c();
    c.execute(u"insert into opciones (nombre, logo, pedircontraseña, utilizacolores_empleados, multitienda) "
              "values (?,?,?,?,?)"_s,
              {u"Salón Ana"_s, QVariant(QMetaType(QMetaType::QString)), true, true, u"N"_s});
    addTerminal(c, u"CAJA1"_s, u"1"_s, u"2651"_s, u"10/04/2026"_s);
    c.execute(u"update opciones_terminal set Aumento_X = 20000, Aumento_Y = 12000"_s);

    FakePlatform fake;
    fake.screen.size = QSizeF(15360, 11520);
    Platform platform = fake.platform();
    const InstallationSettings settings;
    NoChoice presenter;
    TerminalSuiteUtil suite(platform, settings, presenter);
    RunState state;
    state.TipoPrograma = ProgramType::Peluqueria;
    state.IdentificadorTerminal = suite.TerminalIdentifier();
    state.LogoEmpresa = u"viejo.jpg"_s;

    CargarOpciones(c, state, platform, suite);

    QCOMPARE(state.NombreEmpresa, u"Salón Ana"_s);
    QCOMPARE(state.LogoEmpresa, QString());
    QCOMPARE(c.query(u"select logo from opciones"_s).value(0, u"logo"_s).toString(), QString());
    QVERIFY(!c.query(u"select logo from opciones"_s).value(0, u"logo"_s).isNull());
    QCOMPARE(state.PedirContrasena, true);
    QCOMPARE(state.UsarColoresEmpleados, true);
    QCOMPARE(state.EmpleadoActual, 7);
    // Cut to the screen for this run; the terminal's row keeps its size.
    QCOMPARE(state.AnchoDestino, 15360.0);
    QCOMPARE(state.AltoDestino, 11520.0);
    QCOMPARE(terminalRow(c, u"CAJA1"_s).mid(3, 2), (QVariantList {20000.0, 12000.0}));
    QCOMPARE(state.AnchoReferencia, 15360.0);
    QCOMPARE(state.AltoReferencia, 11085.0);
    QCOMPARE(state.TipoLetra, 2);
    QCOMPARE(state.EsquemaColor, 5);
    QCOMPARE(state.NombreVentanaPropia, u"Portalyx"_s);
    QCOMPARE(state.Multitienda, false);
    QCOMPARE(state.NombreTienda, QString());
    QCOMPARE(state.FechaActualizacion, u"10/04/2026"_s);
    QVERIFY(c.countRows(u"select * from DatosImpresion"_s) > 0);

    // An empty field that the settings need stops the start-up with a
    // message naming the table and the field (each case empties one more
    // field, read earlier than the last).
    const struct
    {
        QString update;
        QString message;
    } emptyFields[] = {
        {u"update opciones_terminal set empleado = null"_s,
         u"Uso no válido de Null: el campo empleado de la tabla opciones_terminal está vacío."_s},
        {u"update opciones set utilizacolores_empleados = null"_s,
         u"Uso no válido de Null: el campo utilizacolores_empleados de la tabla opciones está vacío."_s},
        {u"update opciones set nombre = null"_s,
         u"Uso no válido de Null: el campo nombre de la tabla opciones está vacío."_s},
    };
    for (const auto& empty : emptyFields) {
        c.execute(empty.update);
        QString message;
        try {
            CargarOpciones(c, state, platform, suite);
        } catch (const Error& e) {
            message = e.text();
        }
        QCOMPARE(message, empty.message);
    }
}

void TestTerminalSettings::emptyOptions()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    Connection& c = shop.c();
    FakePlatform fake;
    fake.screen.size = QSizeF(15360, 11520);
    Platform platform = fake.platform();
    FakeSuiteUtil suite;
    suite.targetWidth = 12000;
    suite.targetHeight = 20000;
    RunState state;
    state.IdentificadorTerminal = u"CAJA1"_s;

    CargarOpciones(c, state, platform, suite);

    QCOMPARE(state.NombreEmpresa, QString());
    QCOMPARE(state.PedirContrasena, false);
    QCOMPARE(state.EmpleadoActual, 0);
    QCOMPARE(state.AnchoDestino, 12000.0);
    QCOMPARE(state.AltoDestino, 11520.0);
    QCOMPARE(state.NombreTienda, QString());
    QCOMPARE(state.FechaActualizacion, QString());
}

void TestTerminalSettings::multitienda_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QVariant>("mode");
    QTest::addColumn<bool>("multi");
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const QByteArray b = TestBackends::name(backend).toUtf8();
        QTest::newRow(QByteArray(b + " S").constData()) << backend << QVariant(u"S"_s) << true;
        QTest::newRow(QByteArray(b + " T").constData()) << backend << QVariant(u"T"_s) << true;
        QTest::newRow(QByteArray(b + " s").constData()) << backend << QVariant(u"s"_s) << false;
        QTest::newRow(QByteArray(b + " N").constData()) << backend << QVariant(u"N"_s) << false;
        QTest::newRow(QByteArray(b + " empty").constData()) << backend << QVariant(u""_s) << false;
        QTest::newRow(QByteArray(b + " null").constData())
            << backend << QVariant(QMetaType(QMetaType::QString)) << false;
    }
}

void TestTerminalSettings::multitienda()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QVariant, mode);
    QFETCH(bool, multi);
    TestShop shop(backend);
    Connection& c = shop.c();
    c.execute(u"insert into opciones (nombre, multitienda, nombretienda) values (?,?,?)"_s,
              {u"Tienda"_s, mode, u"Centro"_s});
    RunState state;
    state.Multitienda = !multi;
    state.NombreTienda = u"Tienda"_s;
    CargarMultitienda(c, state);
    QCOMPARE(state.Multitienda, multi);
    QCOMPARE(state.NombreTienda, multi ? u"Centro"_s : QString());
}

void TestTerminalSettings::photos()
{
    QTemporaryDir program;
    QVERIFY(program.isValid());
    FakePlatform fake;
    fake.product.folder = program.path();
    Platform platform = fake.platform();
    RunState state;
    CargarFotos(state, platform);
    QCOMPARE(state.FotosCarrusel, QStringList());

    QVERIFY(QDir(program.path()).mkpath(u"Fotos/Fotos1/sub"_s));
    touch(program.filePath(u"Fotos/Fotos1/b.jpg"_s));
    touch(program.filePath(u"Fotos/Fotos1/A.jpg"_s));
    CargarFotos(state, platform);
    QCOMPARE(
        state.FotosCarrusel,
        (QStringList {program.filePath(u"Fotos/Fotos1/A.jpg"_s), program.filePath(u"Fotos/Fotos1/b.jpg"_s)}));
}

void TestTerminalSettings::dateFormat()
{
    FakePlatform fake;
    Platform platform = fake.platform();
    fake.regionalSettings.accept = false;
    ConfigurarFormatoFecha(platform);
    QCOMPARE(fake.regionalSettings.broadcasts, 0);
    QCOMPARE(fake.regionalSettings.format, u"d/M/yy"_s);

    fake.regionalSettings.accept = true;
    ConfigurarFormatoFecha(platform);
    QCOMPARE(fake.regionalSettings.format, u"dd/MM/yyyy"_s);
    QCOMPARE(fake.regionalSettings.broadcasts, 1);
}

void TestTerminalSettings::cargarPais()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestShop shop(backend);
    Connection& c = shop.c();
    RunState state;
    state.BanderaPais = u"x"_s;
    state.NombrePais = u"x"_s;
    CargarPais(c, state);
    QCOMPARE(state.BanderaPais, QString());
    QCOMPARE(state.NombrePais, QString());

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString flag = folder.filePath(u"chile.png"_s);
    c.execute(u"insert into configuracionregional (nombre, bandera) values (?,?)"_s, {u"Chile"_s, flag});
    CargarPais(c, state);
    QCOMPARE(state.BanderaPais, QString());
    QCOMPARE(state.NombrePais, u"Chile"_s);

    touch(flag);
    CargarPais(c, state);
    QCOMPARE(state.BanderaPais, flag);
    QCOMPARE(state.NombrePais, u"Chile"_s);
}

QTEST_GUILESS_MAIN(TestTerminalSettings)
#include "tst_terminalsettings.moc"
