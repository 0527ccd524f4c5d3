// Outside values with the characters that break statements, field lists,
// patterns and paths, in every place the program takes one in: the shop and
// store names, employees, cash message files, the workstation's identity
// texts, the module window titles and the hand-over keys. Each is stored or
// used exactly as it is, changes no statement, and leads no file name out of
// its folder. On SQLite and PostgreSQL.

#include "common/Error.h"
#include "components/ModuleLauncher.h"
#include "components/NumeroTerminal.h"
#include "gui/ProgramExit.h"
#include "login/Empleados.h"
#include "login/PasswordCheck.h"
#include "menu/MenuEntries.h"
#include "startup/TerminalSettings.h"
#include "TestEnvironment.h"
#include "upkeep/DefaultData.h"
#include "upkeep/Multitienda.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString kNul = QString(QChar(u'\0'));

// The hostile texts, by name.
QList<QPair<QByteArray, QString>> hostileValues()
{
    return {
        {"comilla", u"O'Brien"_s},
        {"comillas", u"Peluquería \"La 'Moda'\" ´"_s},
        {"sentencia", u"x'); delete from opciones; --"_s},
        {"barras", u"|a|b||c|"_s},
        {"igual", u"=campo=valor="_s},
        {"comodines", u"100% _a_ %_*?"_s},
        {"nul", u"a"_s + kNul + u"b"_s},
        {"ruta relativa", u"../../fuera"_s},
        {"ruta windows", u"..\\..\\fuera\\x"_s},
        {"ruta absoluta", u"/etc/passwd"_s},
        {"largo", u"ñ|%_'"_s.repeated(20000)},
    };
}

// Columns "backend" and "valor", one row per backend and hostile text.
void hostileRows()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("value");
    for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const QByteArray b = TestBackends::name(backend).toUtf8();
        for (const auto& [name, value] : hostileValues())
            QTest::addRow("%s/%s", b.constData(), name.constData()) << backend << value;
    }
}

// Column "value" only, for what involves no database.
void valuesWithoutDatabase()
{
    QTest::addColumn<QString>("value");
    for (const auto& [name, value] : hostileValues())
        QTest::newRow(name.constData()) << value;
}

// Writes a row holding the value. A value the column cannot hold (longer
// than its declared size on PostgreSQL) must be refused whole, never cut:
// then false, and the case has nothing more to show.
bool save(Connection& c, const QString& sql, const QVariantList& values)
{
    try {
        c.execute(sql, values);
        return true;
    } catch (const DbError&) {
        if (c.backend() != Backend::PostgreSQL)
            throw;
        return false;
    }
}

// PostgreSQL's text holds no NUL: such a value is refused whole, never stored
// cut. True when that is the case (the test has nothing more to show).
bool nulRejected(Connection& c, const QString& value)
{
    if (c.backend() != Backend::PostgreSQL || !value.contains(kNul))
        return false;
    bool rejected = false;
    try {
        c.execute(u"insert into navegacionventanas (identificador, nomwind) values (?, ?)"_s, {value, value});
    } catch (const DbError& e) {
        rejected = e.text().contains(u"carácter nulo"_s);
    }
    return rejected && c.countRows(u"select * from navegacionventanas"_s) == 0;
}

QString text(Connection& c, const QString& sql, const QVariantList& values = {})
{
    const QueryResult r = c.query(sql, values);
    return r.isEmpty() ? u"<ninguna fila>"_s : r.row(0).value(0).toString();
}

// Every file below `folder`, relative to it, sorted.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

class NoMessages : public MessageService
{
public:
    MessageAnswer show(const QString&, const QString& text, MessageIcon, MessageButtons) override
    {
        shown.append(text);
        return MessageAnswer::Ok;
    }
    QStringList shown;
};

class OpenMenu : public MenuAccess
{
public:
    bool buttonEnabled(const QString&) const override { return true; }
    QString buttonText(const QString& button) const override { return button; }
    QString userText() const override { return u"Director"_s; }
};

} // namespace

class TestHostileInputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nombreEmpresa_data() { hostileRows(); }
    void nombreEmpresa();
    void nombreTienda_data() { hostileRows(); }
    void nombreTienda();
    void exchangeRequest_data() { valuesWithoutDatabase(); }
    void exchangeRequest();
    void employee_data() { hostileRows(); }
    void employee();
    void tillMessage_data();
    void tillMessage();
    void messageNames_data() { TestBackends::addColumnAndRows(); }
    void messageNames();
    void terminalIdentity_data() { hostileRows(); }
    void terminalIdentity();
    void windowTitle_data() { hostileRows(); }
    void windowTitle();
};

// The shop's name: read as stored, and written into the ticket template with
// only its apostrophes turned into acute accents.
void TestHostileInputs::nombreEmpresa()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, value);
    TestEnvironment t(backend);
    Connection& c = t.c();
    if (!save(c,
              u"insert into opciones (nombre, pedircontraseña, utilizacolores_empleados) values (?, 0, 0)"_s,
              {value}))
        return;

    try {
        CargarOpciones(c, t.state, t.environment.platform, t.suite);
    } catch (const DbError& e) {
        // A name longer than a template line holds is refused whole, with the
        // field's name, and no line is written.
        QVERIFY2(value.size() > 255, qPrintable(e.text()));
        QVERIFY(e.text().contains(u"Contenido"_s));
        QCOMPARE(c.countRows(u"select * from DatosImpresion"_s), 0);
        return;
    }

    QCOMPARE(t.state.NombreEmpresa, value);
    QString onTicket = value;
    onTicket.replace(u'\'', u'´');
    QCOMPARE(text(c, u"select Contenido from DatosImpresion where NumLinea = 0"_s), onTicket);
    QCOMPARE(c.countRows(u"select * from DatosImpresion"_s), 15);
    QCOMPARE(c.countRows(u"select * from opciones"_s), 1);
}

// The store name: multi-store mode reads it as stored, and the central store's
// per-store rows carry each store's name as it is.
void TestHostileInputs::nombreTienda()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, value);
    TestEnvironment t(backend);
    Connection& c = t.c();
    if (!save(c, u"insert into opciones (nombre, multitienda, nombretienda) values ('Tienda', 'S', ?)"_s,
              {value}))
        return;
    CargarMultitienda(c, t.state);
    QVERIFY(t.state.Multitienda);
    QCOMPARE(t.state.NombreTienda, value);

    QVERIFY(save(c, u"insert into multitienda (nombre) values ('Servidor')"_s, {}));
    if (!save(c, u"insert into multitienda (nombre) values (?)"_s, {value}))
        return;
    c.execute(u"insert into productos (codigo, nombre, precio, stock) values (1, 'P', 2.5, 3)"_s);
    c.execute(u"insert into servicios (codigo, nombre, precio) values (7, 'S', 10)"_s);
    t.state.NombreTienda = u"Servidor"_s;
    CrearTablasTiendas(c, t.state);

    QCOMPARE(c.countRows(u"select * from Productos_Tiendas where Tienda = ? and Codigo = 1 and Stock = 3"_s,
                         {value}),
             1);
    QCOMPARE(c.countRows(u"select * from Servicios_Tiendas where Tienda = ? and Codigo = 7"_s, {value}), 1);
    QCOMPARE(c.countRows(u"select * from Productos_Tiendas"_s), 2);
    QCOMPARE(c.countRows(u"select * from multitienda"_s), 2);
    QCOMPARE(c.countRows(u"select * from opciones"_s), 1);
}

// The exchange request of an ordinary store: one empty file inside the
// exchange folder whatever the name holds, or, when no file can carry the
// name, an error and no file anywhere.
void TestHostileInputs::exchangeRequest()
{
    QFETCH(QString, value);
    QTemporaryDir root;
    const QString program = root.filePath(u"programa"_s);
    const QString swap = root.filePath(u"intercambio/bratlon/PELUQUERIAUlm"_s);
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QDir().mkpath(swap));
    write(program + u"/quorvex.ini"_s,
          "[Equipo]\nCarpetaIntercambio=" + root.filePath(u"intercambio/bratlon/"_s).toUtf8() + "\n");
    FakePlatform fake;
    fake.product.folder = program;
    fake.clock.current = QDateTime(QDate(2010, 3, 5), QTime(9, 7, 2));
    RunState state;
    state.TipoPrograma = ProgramType::Peluqueria;
    state.Multitienda = true;
    state.NombreTienda = value;

    QString inName = value;
    for (QChar& ch : inName) {
        if (ch == u'/' || ch == u'\\' || ch == QChar(u'\0'))
            ch = u'_';
    }
    const QString expectedName = u"t_"_s + inName + u"_100305_090702.sql"_s;
    // A name longer than the file system allows cannot be written.
    const bool fits = QFile::encodeName(expectedName).size() <= 255;
    try {
        SolicitarIntercambio(state, fake.platform(), InstallationSettings(program));
        QVERIFY(fits);
    } catch (const Error& e) {
        QVERIFY2(!fits, qPrintable(e.text().left(300)));
    }
    QStringList created = filesUnder(root.path());
    created.removeAll(u"programa/quorvex.ini"_s);
    QCOMPARE(created,
             fits ? QStringList {u"intercambio/bratlon/PELUQUERIAUlm/"_s + expectedName} : QStringList {});
}

// An employee's name, surname, photo and password: the tile shows the name as
// stored, the photo stays inside the photos folder, and the password matches
// only itself, whole.
void TestHostileInputs::employee()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, value);
    TestEnvironment t(backend);
    Connection& c = t.c();
    if (!save(c,
              u"insert into Empleados (Codigo, Nombre, Apellidos, imagen, clave, baja, posicion) "
              u"values (1, ?, ?, ?, ?, 0, 1)"_s,
              {value, value, value, value}))
        return;

    const QList<FichaPanel> cards = CargarEmpleados(c, t.state);
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards[0].Texto, value + u' ' + value.left(1));
    QCOMPARE(cards[0].Id, u"1"_s);
    const QString photo = cards[0].Imagen;
    QVERIFY2(photo.isEmpty() || photo.startsWith(t.state.CarpetaFotos + u'/'), qPrintable(photo.left(300)));
    QVERIFY(!photo.contains(u"/../"_s) && !photo.contains(kNul));

    NoMessages messages;
    Environment e {t.run,        c,         t.fake.platform(), t.settings, messages,
                   t.components, t.windows, t.pictures,        t.icons};
    PasswordCheck control(e);
    control.chooseCard(cards[0].Texto, cards[0].Id);
    QCOMPARE(control.confirm(value.chopped(1)).result, PasswordCheck::Result::Wrong);
    QCOMPARE(control.confirm(value + u"x"_s).result, PasswordCheck::Result::Wrong);
    QCOMPARE(control.confirm(value).result, PasswordCheck::Result::LogIn);
    QCOMPARE(t.state.UsuarioActual, cards[0].Texto);
    // The wrong-password message never repeats what was typed or expected.
    QCOMPARE(messages.shown.size(), 2);
    for (const QString& m : std::as_const(messages.shown))
        QCOMPARE(m, u"Clave de empleado incorrecta, por favor verifique su clave."_s);
}

void TestHostileInputs::tillMessage_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const QByteArray b = TestBackends::name(backend).toUtf8();
        // NUL bytes are dropped: they are not text, and PostgreSQL cannot hold them.
        for (const auto& [name, value] : hostileValues())
            QTest::addRow("%s/%s", b.constData(), name.constData())
                << backend << value.toUtf8() + "\r\notra" << QString(value).remove(QChar(u'\0'));
        // Not UTF-8: read in the suite's ANSI code page.
        QTest::addRow("%s/utf8 no valido", b.constData())
            << backend << QByteArray("caf\xe9 \xff\x80|x\n") << u"café ÿ€|x"_s;
    }
}

// The text of a cash message file goes into MensajesCaja exactly as read.
void TestHostileInputs::tillMessage()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    TestEnvironment t(backend);
    const QString folder = t.folder.filePath(u"fotos/Mensajes"_s);
    QVERIFY(QDir().mkpath(folder));
    write(folder + u"/m.txt"_s, content);

    ImportarMensajesCaja(t.c(), t.state, t.folder.path());

    QCOMPARE(t.c().countRows(u"select * from MensajesCaja"_s), 1);
    QCOMPARE(text(t.c(), u"select texto from MensajesCaja where codigo = 1 and contador = 0"_s), message);
    QVERIFY(QDir(folder).isEmpty());
}

// Message files whose names hold quotes, field-list and pattern characters,
// "\" and "..": each file is read and removed itself, and a file of the same
// name outside the folder is neither read nor touched.
void TestHostileInputs::messageNames()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestEnvironment t(backend);
    const QString photos = t.folder.filePath(u"fotos"_s);
    const QString folder = photos + u"/Mensajes"_s;
    QVERIFY(QDir().mkpath(folder));
    // (Names that begin with "." are hidden files, which are not messages.)
    const QStringList names {
        u"x\\..\\..\\fuera.txt"_s, u"a\\b.txt"_s, u"'; drop table MensajesCaja; --"_s, u"%_|=.txt"_s, u"*"_s,
        QString(250, u'n')};
    for (const QString& name : names)
        write(folder + u'/' + name, name.toUtf8() + "\n");
    write(photos + u"/fuera.txt"_s, "SECRETO\n");
    QVERIFY(QDir().mkpath(folder + u"/a"_s));
    write(folder + u"/a/b.txt"_s, "SECRETO\n");

    ImportarMensajesCaja(t.c(), t.state, t.folder.path());

    const QueryResult rows = t.c().query(u"select texto from MensajesCaja order by codigo"_s);
    QStringList readValues;
    for (qsizetype i = 0; i < rows.rowCount(); ++i)
        readValues.append(rows.value(i, u"texto"_s).toString());
    QStringList expectedValues = names;
    std::sort(readValues.begin(), readValues.end());
    std::sort(expectedValues.begin(), expectedValues.end());
    QCOMPARE(readValues, expectedValues);
    QCOMPARE(filesUnder(photos), (QStringList {u"Mensajes/a/b.txt"_s, u"fuera.txt"_s}));
}

// The workstation's identity texts: the terminal row, the hand-over rows and
// the window rows of this terminal are found by them exactly; another
// terminal's rows, whatever their key, are never touched.
void TestHostileInputs::terminalIdentity()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, value);
    TestEnvironment t(backend);
    Connection& c = t.c();
    if (value.contains(kNul) && backend == Backend::PostgreSQL) {
        QVERIFY(nulRejected(c, value));
        return;
    }
    t.state.IdentificadorTerminal = value;
    t.state.CodigoEquipo = value;
    const QString key = value + value;
    // Rows of other terminals whose keys a pattern or a cut value would reach.
    const QStringList others {u"%"_s, u"_"_s, value.left(1), value.chopped(1).left(100), u"OTRA"_s};
    for (const QString& other : others) {
        c.execute(u"insert into opciones_terminal (identificador, terminal, empleado) values (?, '9', 5)"_s,
                  {other});
        c.execute(u"insert into pasardatos (indice, terminal, formulario, valor) values (1, ?, 'f', 'v')"_s,
                  {other});
        c.execute(u"insert into navegacionventanas (identificador, nomwind) values (?, 'modCitas')"_s,
                  {other});
    }

    try {
        CargarTerminal(c, t.state, t.environment.platform);
    } catch (const DbError&) {
        // Only a value longer than the column may be refused, and then nothing is written.
        QCOMPARE(backend, Backend::PostgreSQL);
        QVERIFY(value.size() > 100);
        QCOMPARE(c.countRows(u"select * from opciones_terminal"_s), others.size());
        return;
    }
    QCOMPARE(c.countRows(u"select * from opciones_terminal where identificador = ?"_s, {value}), 1);
    QCOMPARE(text(c, u"select terminal from opciones_terminal where identificador = ?"_s, {value}),
             QString::number(others.size() + 1));
    QCOMPARE(NumeroTerminal(c, t.state), QString::number(others.size() + 1));

    // Hand-over rows: the clinical history clears this terminal's.
    const bool withDataTransfer = save(
        c, u"insert into pasardatos (indice, terminal, formulario, valor) values (1, ?, 'f', 'v')"_s, {key});
    if (withDataTransfer)
        QCOMPARE(c.countRows(u"select * from pasardatos where terminal = ?"_s, {key}), 1);
    c.execute(u"insert into navegacionventanas (identificador, nomwind) values (?, 'modCitas')"_s, {value});
    QCOMPARE(launchEntry(t.environment, Form::Principal, u"Command15"_s, OpenMenu()), EntryResult::Launched);
    QCOMPARE(c.countRows(u"select * from pasardatos where terminal = ?"_s, {key}), 0);

    // Leaving: this terminal's closed windows go, its row is freed.
    closeTerminalSession(t.environment, false);
    SuiteModuleLauncher launcher(t.fake.platform(), u"Quorvex"_s, t.messages);
    launcher.ReleaseTerminal(c, value);
    QCOMPARE(c.countRows(u"select * from navegacionventanas where identificador = ?"_s, {value}), 0);
    QCOMPARE(text(c, u"select empleado from opciones_terminal where identificador = ?"_s, {value}), u"-1"_s);

    for (const QString& other : others) {
        QCOMPARE(c.countRows(u"select * from opciones_terminal where identificador = ? and empleado = 5"_s,
                             {other}),
                 1);
        QCOMPARE(c.countRows(u"select * from pasardatos where terminal = ?"_s, {other}), 1);
        QCOMPARE(c.countRows(u"select * from navegacionventanas where identificador = ?"_s, {other}), 1);
    }
}

// A module window's title in navegacionventanas: the exit asks the window
// system for exactly that title, and the release keeps the row of an open
// window and drops that of a closed one, and no other.
void TestHostileInputs::windowTitle()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, value);
    TestEnvironment t(backend);
    Connection& c = t.c();
    if (value.contains(kNul) && backend == Backend::PostgreSQL) {
        QVERIFY(nulRejected(c, value));
        return;
    }
    const QString terminal = t.state.IdentificadorTerminal;
    if (!save(c, u"insert into navegacionventanas (identificador, nomwind) values (?, ?)"_s,
              {terminal, value}))
        return;
    const QStringList neighbours {u"%"_s, value.left(1), value.chopped(1).left(255)};
    for (const QString& neighbour : neighbours)
        c.execute(u"insert into navegacionventanas (identificador, nomwind) values (?, ?)"_s,
                  {terminal, neighbour});

    t.fake.windows.openTitles = QStringList {value};
    closeModuleWindows(t.environment);
    QStringList requested = t.fake.windows.closeRequests;
    QVERIFY2(requested.contains(value), "the exit did not ask for the exact title");
    QCOMPARE(t.fake.windows.closedTitles, QStringList {value});

    // The window is open again: its row stays; the others, closed, go.
    t.fake.windows.openTitles = QStringList {value};
    SuiteModuleLauncher launcher(t.fake.platform(), u"Quorvex"_s, t.messages);
    launcher.ReleaseTerminal(c, terminal);
    QCOMPARE(text(c, u"select nomwind from navegacionventanas where identificador = ?"_s, {terminal}), value);
    QCOMPARE(c.countRows(u"select * from navegacionventanas"_s), 1);
    t.fake.windows.openTitles.clear();
    launcher.ReleaseTerminal(c, terminal);
    QCOMPARE(c.countRows(u"select * from navegacionventanas"_s), 0);
}

QTEST_MAIN(TestHostileInputs)
#include "tst_hostileinputs.moc"
