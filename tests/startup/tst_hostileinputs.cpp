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
QList<QPair<QByteArray, QString>> valoresHostiles()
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
void filasHostiles()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("valor");
    for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const QByteArray b = TestBackends::name(backend).toUtf8();
        for (const auto& [nombre, valor] : valoresHostiles())
            QTest::addRow("%s/%s", b.constData(), nombre.constData()) << backend << valor;
    }
}

// Column "valor" only, for what involves no database.
void valoresSinBase()
{
    QTest::addColumn<QString>("valor");
    for (const auto& [nombre, valor] : valoresHostiles())
        QTest::newRow(nombre.constData()) << valor;
}

// Writes a row holding the value. A value the column cannot hold (longer
// than its declared size on PostgreSQL) must be refused whole, never cut:
// then false, and the case has nothing more to show.
bool guardar(Connection& c, const QString& sql, const QVariantList& valores)
{
    try {
        c.execute(sql, valores);
        return true;
    } catch (const DbError&) {
        if (c.backend() != Backend::PostgreSQL)
            throw;
        return false;
    }
}

// PostgreSQL's text holds no NUL: such a value is refused whole, never stored
// cut. True when that is the case (the test has nothing more to show).
bool nulRechazado(Connection& c, const QString& valor)
{
    if (c.backend() != Backend::PostgreSQL || !valor.contains(kNul))
        return false;
    bool rechazado = false;
    try {
        c.execute(u"insert into navegacionventanas (identificador, nomwind) values (?, ?)"_s, {valor, valor});
    } catch (const DbError& e) {
        rechazado = e.text().contains(u"carácter nulo"_s);
    }
    return rechazado && c.countRows(u"select * from navegacionventanas"_s) == 0;
}

QString texto(Connection& c, const QString& sql, const QVariantList& valores = {})
{
    const QueryResult r = c.query(sql, valores);
    return r.isEmpty() ? u"<ninguna fila>"_s : r.row(0).value(0).toString();
}

// Every file below `carpeta`, relative to it, sorted.
QStringList archivosBajo(const QString& carpeta)
{
    QStringList archivos;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        archivos.append(QDir(carpeta).relativeFilePath(it.next()));
    archivos.sort();
    return archivos;
}

void escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile archivo(ruta);
    QVERIFY2(archivo.open(QIODevice::WriteOnly), qPrintable(ruta));
    QCOMPARE(archivo.write(bytes), bytes.size());
}

class NoMessages : public MessageService
{
public:
    MessageAnswer show(const QString&, const QString& texto, MessageIcon, MessageButtons) override
    {
        mostrados.append(texto);
        return MessageAnswer::Ok;
    }
    QStringList mostrados;
};

class OpenMenu : public MenuAccess
{
public:
    bool buttonEnabled(const QString&) const override { return true; }
    QString buttonText(const QString& boton) const override { return boton; }
    QString userText() const override { return u"Director"_s; }
};

} // namespace

class TestHostileInputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nombreEmpresa_data() { filasHostiles(); }
    void nombreEmpresa();
    void nombreTienda_data() { filasHostiles(); }
    void nombreTienda();
    void exchangeRequest_data() { valoresSinBase(); }
    void exchangeRequest();
    void empleado_data() { filasHostiles(); }
    void empleado();
    void tillMessage_data();
    void tillMessage();
    void messageNames_data() { TestBackends::addColumnAndRows(); }
    void messageNames();
    void terminalIdentity_data() { filasHostiles(); }
    void terminalIdentity();
    void windowTitle_data() { filasHostiles(); }
    void windowTitle();
};

// The shop's name: read as stored, and written into the ticket template with
// only its apostrophes turned into acute accents.
void TestHostileInputs::nombreEmpresa()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, valor);
    TestEnvironment t(backend);
    Connection& c = t.c();
    if (!guardar(
            c, u"insert into opciones (nombre, pedircontraseña, utilizacolores_empleados) values (?, 0, 0)"_s,
            {valor}))
        return;

    try {
        CargarOpciones(c, t.estado, t.environment.platform, t.suite);
    } catch (const DbError& e) {
        // A name longer than a template line holds is refused whole, with the
        // field's name, and no line is written.
        QVERIFY2(valor.size() > 255, qPrintable(e.text()));
        QVERIFY(e.text().contains(u"Contenido"_s));
        QCOMPARE(c.countRows(u"select * from DatosImpresion"_s), 0);
        return;
    }

    QCOMPARE(t.estado.NombreEmpresa, valor);
    QString enTicket = valor;
    enTicket.replace(u'\'', u'´');
    QCOMPARE(texto(c, u"select Contenido from DatosImpresion where NumLinea = 0"_s), enTicket);
    QCOMPARE(c.countRows(u"select * from DatosImpresion"_s), 15);
    QCOMPARE(c.countRows(u"select * from opciones"_s), 1);
}

// The store name: multi-store mode reads it as stored, and the central store's
// per-store rows carry each store's name as it is.
void TestHostileInputs::nombreTienda()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, valor);
    TestEnvironment t(backend);
    Connection& c = t.c();
    if (!guardar(c, u"insert into opciones (nombre, multitienda, nombretienda) values ('Tienda', 'S', ?)"_s,
                 {valor}))
        return;
    CargarMultitienda(c, t.estado);
    QVERIFY(t.estado.Multitienda);
    QCOMPARE(t.estado.NombreTienda, valor);

    QVERIFY(guardar(c, u"insert into multitienda (nombre) values ('Servidor')"_s, {}));
    if (!guardar(c, u"insert into multitienda (nombre) values (?)"_s, {valor}))
        return;
    c.execute(u"insert into productos (codigo, nombre, precio, stock) values (1, 'P', 2.5, 3)"_s);
    c.execute(u"insert into servicios (codigo, nombre, precio) values (7, 'S', 10)"_s);
    t.estado.NombreTienda = u"Servidor"_s;
    CrearTablasTiendas(c, t.estado);

    QCOMPARE(c.countRows(u"select * from Productos_Tiendas where Tienda = ? and Codigo = 1 and Stock = 3"_s,
                         {valor}),
             1);
    QCOMPARE(c.countRows(u"select * from Servicios_Tiendas where Tienda = ? and Codigo = 7"_s, {valor}), 1);
    QCOMPARE(c.countRows(u"select * from Productos_Tiendas"_s), 2);
    QCOMPARE(c.countRows(u"select * from multitienda"_s), 2);
    QCOMPARE(c.countRows(u"select * from opciones"_s), 1);
}

// The exchange request of an ordinary store: one empty file inside the
// exchange folder whatever the name holds, or, when no file can carry the
// name, an error and no file anywhere.
void TestHostileInputs::exchangeRequest()
{
    QFETCH(QString, valor);
    QTemporaryDir raiz;
    const QString programa = raiz.filePath(u"programa"_s);
    const QString intercambio = raiz.filePath(u"intercambio/bratlon/PELUQUERIAUlm"_s);
    QVERIFY(QDir().mkpath(programa));
    QVERIFY(QDir().mkpath(intercambio));
    escribir(programa + u"/quorvex.ini"_s,
             "[Equipo]\nCarpetaIntercambio=" + raiz.filePath(u"intercambio/bratlon/"_s).toUtf8() + "\n");
    FakePlatform fake;
    fake.product.folder = programa;
    fake.clock.current = QDateTime(QDate(2010, 3, 5), QTime(9, 7, 2));
    RunState estado;
    estado.TipoPrograma = u"PELUQUERIA"_s;
    estado.Multitienda = true;
    estado.NombreTienda = valor;

    QString enNombre = valor;
    for (QChar& ch : enNombre) {
        if (ch == u'/' || ch == u'\\' || ch == QChar(u'\0'))
            ch = u'_';
    }
    const QString esperado = u"t_"_s + enNombre + u"_100305_090702.sql"_s;
    // A name longer than the file system allows cannot be written.
    const bool cabe = QFile::encodeName(esperado).size() <= 255;
    try {
        SolicitarIntercambio(estado, fake.platform(), InstallationSettings(programa));
        QVERIFY(cabe);
    } catch (const Error& e) {
        QVERIFY2(!cabe, qPrintable(e.text().left(300)));
    }
    QStringList creados = archivosBajo(raiz.path());
    creados.removeAll(u"programa/quorvex.ini"_s);
    QCOMPARE(creados,
             cabe ? QStringList {u"intercambio/bratlon/PELUQUERIAUlm/"_s + esperado} : QStringList {});
}

// An employee's name, surname, photo and password: the tile shows the name as
// stored, the photo stays inside the photos folder, and the password matches
// only itself, whole.
void TestHostileInputs::empleado()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, valor);
    TestEnvironment t(backend);
    Connection& c = t.c();
    if (!guardar(c,
                 u"insert into Empleados (Codigo, Nombre, Apellidos, imagen, clave, baja, posicion) "
                 u"values (1, ?, ?, ?, ?, 0, 1)"_s,
                 {valor, valor, valor, valor}))
        return;

    const QList<FichaPanel> cards = CargarEmpleados(c, t.estado);
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards[0].Texto, valor + u' ' + valor.left(1));
    QCOMPARE(cards[0].Id, u"1"_s);
    const QString foto = cards[0].Imagen;
    QVERIFY2(foto.isEmpty() || foto.startsWith(t.estado.CarpetaFotos + u'/'), qPrintable(foto.left(300)));
    QVERIFY(!foto.contains(u"/../"_s) && !foto.contains(kNul));

    NoMessages mensajes;
    Environment e {t.estado, c, t.fake.platform(), t.ajustes, mensajes, t.componentes, t.ventanas};
    PasswordCheck control(e);
    control.chooseCard(cards[0].Texto, cards[0].Id);
    QCOMPARE(control.confirm(valor.chopped(1)).resultado, PasswordCheck::Result::Wrong);
    QCOMPARE(control.confirm(valor + u"x"_s).resultado, PasswordCheck::Result::Wrong);
    QCOMPARE(control.confirm(valor).resultado, PasswordCheck::Result::LogIn);
    QCOMPARE(t.estado.UsuarioActual, cards[0].Texto);
    // The wrong-password message never repeats what was typed or expected.
    QCOMPARE(mensajes.mostrados.size(), 2);
    for (const QString& m : std::as_const(mensajes.mostrados))
        QCOMPARE(m, u"Clave de empleado incorrecta, por favor verifique su clave."_s);
}

void TestHostileInputs::tillMessage_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QString>("mensaje");
    for (const Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
        const QByteArray b = TestBackends::name(backend).toUtf8();
        // NUL bytes are dropped: they are not text, and PostgreSQL cannot hold them.
        for (const auto& [nombre, valor] : valoresHostiles())
            QTest::addRow("%s/%s", b.constData(), nombre.constData())
                << backend << valor.toUtf8() + "\r\notra" << QString(valor).remove(QChar(u'\0'));
        // Not UTF-8: read in the suite's ANSI code page.
        QTest::addRow("%s/utf8 no valido", b.constData())
            << backend << QByteArray("caf\xe9 \xff\x80|x\n") << u"café ÿ€|x"_s;
    }
}

// The text of a cash message file goes into MensajesCaja exactly as read.
void TestHostileInputs::tillMessage()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QByteArray, contenido);
    QFETCH(QString, mensaje);
    TestEnvironment t(backend);
    const QString carpeta = t.carpeta.filePath(u"fotos/Mensajes"_s);
    QVERIFY(QDir().mkpath(carpeta));
    escribir(carpeta + u"/m.txt"_s, contenido);

    ImportarMensajesCaja(t.c(), t.estado, t.carpeta.path());

    QCOMPARE(t.c().countRows(u"select * from MensajesCaja"_s), 1);
    QCOMPARE(texto(t.c(), u"select texto from MensajesCaja where codigo = 1 and contador = 0"_s), mensaje);
    QVERIFY(QDir(carpeta).isEmpty());
}

// Message files whose names hold quotes, field-list and pattern characters,
// "\" and "..": each file is read and removed itself, and a file of the same
// name outside the folder is neither read nor touched.
void TestHostileInputs::messageNames()
{
    PORTALYX_FETCH_BACKEND(backend);
    TestEnvironment t(backend);
    const QString fotos = t.carpeta.filePath(u"fotos"_s);
    const QString carpeta = fotos + u"/Mensajes"_s;
    QVERIFY(QDir().mkpath(carpeta));
    // (Names that begin with "." are hidden files, which are not messages.)
    const QStringList nombres {
        u"x\\..\\..\\fuera.txt"_s, u"a\\b.txt"_s, u"'; drop table MensajesCaja; --"_s, u"%_|=.txt"_s, u"*"_s,
        QString(250, u'n')};
    for (const QString& nombre : nombres)
        escribir(carpeta + u'/' + nombre, nombre.toUtf8() + "\n");
    escribir(fotos + u"/fuera.txt"_s, "SECRETO\n");
    QVERIFY(QDir().mkpath(carpeta + u"/a"_s));
    escribir(carpeta + u"/a/b.txt"_s, "SECRETO\n");

    ImportarMensajesCaja(t.c(), t.estado, t.carpeta.path());

    const QueryResult filas = t.c().query(u"select texto from MensajesCaja order by codigo"_s);
    QStringList leidos;
    for (qsizetype i = 0; i < filas.rowCount(); ++i)
        leidos.append(filas.value(i, u"texto"_s).toString());
    QStringList esperados = nombres;
    std::sort(leidos.begin(), leidos.end());
    std::sort(esperados.begin(), esperados.end());
    QCOMPARE(leidos, esperados);
    QCOMPARE(archivosBajo(fotos), (QStringList {u"Mensajes/a/b.txt"_s, u"fuera.txt"_s}));
}

// The workstation's identity texts: the terminal row, the hand-over rows and
// the window rows of this terminal are found by them exactly; another
// terminal's rows, whatever their key, are never touched.
void TestHostileInputs::terminalIdentity()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, valor);
    TestEnvironment t(backend);
    Connection& c = t.c();
    if (valor.contains(kNul) && backend == Backend::PostgreSQL) {
        QVERIFY(nulRechazado(c, valor));
        return;
    }
    t.estado.IdentificadorTerminal = valor;
    t.estado.CodigoEquipo = valor;
    const QString clave = valor + valor;
    // Rows of other terminals whose keys a pattern or a cut value would reach.
    const QStringList otras {u"%"_s, u"_"_s, valor.left(1), valor.chopped(1).left(100), u"OTRA"_s};
    for (const QString& otra : otras) {
        c.execute(u"insert into opciones_terminal (identificador, terminal, empleado) values (?, '9', 5)"_s,
                  {otra});
        c.execute(u"insert into pasardatos (indice, terminal, formulario, valor) values (1, ?, 'f', 'v')"_s,
                  {otra});
        c.execute(u"insert into navegacionventanas (identificador, nomwind) values (?, 'modCitas')"_s,
                  {otra});
    }

    try {
        CargarTerminal(c, t.estado, t.environment.platform);
    } catch (const DbError&) {
        // Only a value longer than the column may be refused, and then nothing is written.
        QCOMPARE(backend, Backend::PostgreSQL);
        QVERIFY(valor.size() > 100);
        QCOMPARE(c.countRows(u"select * from opciones_terminal"_s), otras.size());
        return;
    }
    QCOMPARE(c.countRows(u"select * from opciones_terminal where identificador = ?"_s, {valor}), 1);
    QCOMPARE(texto(c, u"select terminal from opciones_terminal where identificador = ?"_s, {valor}),
             QString::number(otras.size() + 1));
    QCOMPARE(NumeroTerminal(c, t.estado), QString::number(otras.size() + 1));

    // Hand-over rows: the clinical history clears this terminal's.
    const bool conPasarDatos = guardar(
        c, u"insert into pasardatos (indice, terminal, formulario, valor) values (1, ?, 'f', 'v')"_s,
        {clave});
    if (conPasarDatos)
        QCOMPARE(c.countRows(u"select * from pasardatos where terminal = ?"_s, {clave}), 1);
    c.execute(u"insert into navegacionventanas (identificador, nomwind) values (?, 'modCitas')"_s, {valor});
    QCOMPARE(launchEntry(t.environment, Form::Principal, u"Command15"_s, OpenMenu()), EntryResult::Launched);
    QCOMPARE(c.countRows(u"select * from pasardatos where terminal = ?"_s, {clave}), 0);

    // Leaving: this terminal's closed windows go, its row is freed.
    closeTerminalSession(t.environment, false);
    SuiteModuleLauncher lanzador(t.fake.platform(), u"Quorvex"_s, t.mensajes);
    lanzador.ReleaseTerminal(c, valor);
    QCOMPARE(c.countRows(u"select * from navegacionventanas where identificador = ?"_s, {valor}), 0);
    QCOMPARE(texto(c, u"select empleado from opciones_terminal where identificador = ?"_s, {valor}), u"-1"_s);

    for (const QString& otra : otras) {
        QCOMPARE(c.countRows(u"select * from opciones_terminal where identificador = ? and empleado = 5"_s,
                             {otra}),
                 1);
        QCOMPARE(c.countRows(u"select * from pasardatos where terminal = ?"_s, {otra}), 1);
        QCOMPARE(c.countRows(u"select * from navegacionventanas where identificador = ?"_s, {otra}), 1);
    }
}

// A module window's title in navegacionventanas: the exit asks the window
// system for exactly that title, and the release keeps the row of an open
// window and drops that of a closed one, and no other.
void TestHostileInputs::windowTitle()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, valor);
    TestEnvironment t(backend);
    Connection& c = t.c();
    if (valor.contains(kNul) && backend == Backend::PostgreSQL) {
        QVERIFY(nulRechazado(c, valor));
        return;
    }
    const QString terminal = t.estado.IdentificadorTerminal;
    if (!guardar(c, u"insert into navegacionventanas (identificador, nomwind) values (?, ?)"_s,
                 {terminal, valor}))
        return;
    const QStringList vecinas {u"%"_s, valor.left(1), valor.chopped(1).left(255)};
    for (const QString& vecina : vecinas)
        c.execute(u"insert into navegacionventanas (identificador, nomwind) values (?, ?)"_s,
                  {terminal, vecina});

    t.fake.windows.openTitles = QStringList {valor};
    closeModuleWindows(t.environment);
    QStringList pedidos = t.fake.windows.closeRequests;
    QVERIFY2(pedidos.contains(valor), "the exit did not ask for the exact title");
    QCOMPARE(t.fake.windows.closedTitles, QStringList {valor});

    // The window is open again: its row stays; the others, closed, go.
    t.fake.windows.openTitles = QStringList {valor};
    SuiteModuleLauncher lanzador(t.fake.platform(), u"Quorvex"_s, t.mensajes);
    lanzador.ReleaseTerminal(c, terminal);
    QCOMPARE(texto(c, u"select nomwind from navegacionventanas where identificador = ?"_s, {terminal}),
             valor);
    QCOMPARE(c.countRows(u"select * from navegacionventanas"_s), 1);
    t.fake.windows.openTitles.clear();
    lanzador.ReleaseTerminal(c, terminal);
    QCOMPARE(c.countRows(u"select * from navegacionventanas"_s), 0);
}

QTEST_MAIN(TestHostileInputs)
#include "tst_hostileinputs.moc"
