#include "common/RunState.h"
#include "db/Connection.h"
#include "SchemaFixture.h"
#include "TestDatabases.h"
#include "TestShop.h"
#include "upkeep/DefaultData.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A new shop database with the base schema, open.
struct Shop : TestShop
{
    using TestShop::TestShop;

    // Each row's values as texts, fields joined by "|".
    QStringList rows(const QString& sql)
    {
        const QueryResult result = connection->query(sql);
        QStringList out;
        for (qsizetype r = 0; r < result.rowCount(); ++r) {
            QStringList fields;
            for (const QVariant& v : result.row(r))
                fields.append(v.isNull() ? u"<null>"_s : v.toString());
            out.append(fields.join(u'|'));
        }
        return out;
    }
};

// The template lines that do not depend on the shop.
QStringList fixedLines()
{
    return {u"6|Empleado: <Empleado que le atendio>"_s,
            u"7|Cliente: <Nombre del Cliente>"_s,
            u"8|Impuestos: <IMPUESTO>"_s,
            u"9|"_s,
            u"10|"_s,
            u"11| "_s,
            u"12|    Forma de Pago: <Forma de Pago>"_s,
            u"13|        Impuestos Incluidos"_s,
            u"14|     ** Gracias por su Visita **"_s};
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

void addEmployee(Connection& c, int code, bool low, bool showAgenda, int position)
{
    c.execute(u"insert into Empleados (Codigo,Nombre,baja,mostrar_agenda,posicion) values (?,?,?,?,?)"_s,
              {code, u"Empleado %1"_s.arg(code), low, showAgenda, position});
}

void createAgendaTable(Connection& c)
{
    c.execute(
        u"create table Agenda_Terminal_Empleados(  terminal long null,  empleado long null,  posicion int "
        "null,  tienda text(50) null)"_s);
}

const QList<Backend> kBackends {Backend::SQLite, Backend::PostgreSQL};

} // namespace

class TestDefaultData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ticketTemplate_data();
    void ticketTemplate();
    void existingTemplateIsLeftAlone_data() { TestBackends::addColumnAndRows(); }
    void existingTemplateIsLeftAlone();
    void agendaInterval_data() { TestBackends::addColumnAndRows(); }
    void agendaInterval();
    void terminalAgendas_data() { TestBackends::addColumnAndRows(); }
    void terminalAgendas();
    void tillMessages_data();
    void tillMessages();
    void messagesOnce_data() { TestBackends::addColumnAndRows(); }
    void messagesOnce();
    void messagesWithoutText_data() { TestBackends::addColumnAndRows(); }
    void messagesWithoutText();
    void languages_data();
    void languages();
};

void TestDefaultData::ticketTemplate_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("country");
    // nombre, Direccion, Poblacion, provincia, Cif, telefono; empty list = no opciones row
    QTest::addColumn<QVariantList>("shopOptions");
    QTest::addColumn<QStringList>("expected"); // lines 0 to 5

    const QVariant null;
    for (Backend b : kBackends) {
        const QByteArray n = TestBackends::name(b).toUtf8();
        QTest::addRow("%s/apostrofes", n.constData())
            << b << u"ESTETICA"_s << u"Chile"_s
            << QVariantList {u"L'Estètica d'Ana"_s, u"C/ Mayor|3"_s, u"Sevilla"_s,
                             u"Sevilla"_s,          u"B-12=3"_s,     u"954 000 111"_s}
            << QStringList {u"0|L´Estètica d´Ana"_s, u"1|C/ Mayor|3"_s,
                            u"2|Sevilla Sevilla"_s,  u"3|Cif: B-12=3"_s,
                            u"4|Tlf: 954 000 111"_s, u"5|Boleta: <Nro Venta>   <Fecha>"_s};
        QTest::addRow("%s/sin datos", n.constData())
            << b << u"KMO"_s << u"España"_s << QVariantList {u"Sol"_s, null, null, null, null, null}
            << QStringList {u"0|Sol"_s,   u"1|-"_s,      u"2| "_s,
                            u"3|Cif: "_s, u"4|Tlf: -"_s, u"5|Nro. Ticket: <Nro Venta>   <Fecha>"_s};
        // A shop without a name: line 0 is empty.
        QTest::addRow("%s/sin nombre", n.constData())
            << b << u"PELUQUERIA"_s << u"Peru"_s
            << QVariantList {null, u"Real 1"_s, null, u"Lima"_s, u"X9"_s, u"01 222"_s}
            << QStringList {u"0|"_s,        u"1|Real 1"_s,      u"2| Lima"_s,
                            u"3|Cif: X9"_s, u"4|Tlf: 01 222"_s, u"5|Boleta: <Nro Venta>   <Fecha>"_s};
        QTest::addRow("%s/peluqueria otro pais", n.constData())
            << b << u"PELUQUERIA"_s << u"Argentina"_s << QVariantList {}
            << QStringList {u"5|Nro. Ticket: <Nro Venta>   <Fecha>"_s};
        QTest::addRow("%s/peluqueria peru sin opciones", n.constData())
            << b << u"PELUQUERIA"_s << u"Peru"_s << QVariantList {}
            << QStringList {u"5|Boleta: <Nro Venta>   <Fecha>"_s};
        QTest::addRow("%s/clinicas chile", n.constData())
            << b << u"CLINICAS"_s << u"Chile"_s << QVariantList {}
            << QStringList {u"5|Boleta: <Nro Venta>   <Fecha>"_s};
        QTest::addRow("%s/kmo chile", n.constData())
            << b << u"KMO"_s << u"Chile"_s << QVariantList {}
            << QStringList {u"5|Nro. Ticket: <Nro Venta>   <Fecha>"_s};
    }
}

void TestDefaultData::ticketTemplate()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QString, type);
    QFETCH(QString, country);
    QFETCH(QVariantList, shopOptions);
    QFETCH(QStringList, expected);

    Shop shop(backend);
    if (!shopOptions.isEmpty()) {
        shop.c().execute(u"insert into opciones (nombre,Direccion,Poblacion,provincia,Cif,telefono) values "
                         "(?,?,?,?,?,?)"_s,
                         shopOptions);
    }
    RunState state;
    state.TipoPrograma = ProgramType::parse(type);
    state.NombrePais = country;

    ComprobarPlantillaTicket(shop.c(), state);

    QCOMPARE(shop.rows(u"select NumLinea, Contenido from DatosImpresion order by NumLinea"_s),
             expected + fixedLines());
}

void TestDefaultData::existingTemplateIsLeftAlone()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    shop.c().execute(u"insert into opciones (nombre) values (?)"_s, {u"Sol"_s});
    shop.c().execute(u"insert into DatosImpresion (NumLinea,Contenido) values (?,?)"_s, {3, u"Mi ticket"_s});
    RunState state;
    state.TipoPrograma = ProgramType::Peluqueria;

    ComprobarPlantillaTicket(shop.c(), state);

    QCOMPARE(shop.rows(u"select NumLinea, Contenido from DatosImpresion"_s), QStringList {u"3|Mi ticket"_s});
}

void TestDefaultData::agendaInterval()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    const QString sql = u"select desde, hasta, intervalo from intervalo"_s;

    ComprobarIntervaloAgenda(shop.c());
    QCOMPARE(shop.rows(sql), QStringList {u"9:00|20:00|30"_s});
    ComprobarIntervaloAgenda(shop.c());
    QCOMPARE(shop.rows(sql), QStringList {u"9:00|20:00|30"_s});

    // A shop's own day range is kept.
    shop.c().execute(u"delete * from intervalo"_s);
    shop.c().execute(u"insert into intervalo (desde,hasta,intervalo) values (?,?,?)"_s,
                     {u"8:00"_s, u"14:00"_s, 15});
    ComprobarIntervaloAgenda(shop.c());
    QCOMPARE(shop.rows(sql), QStringList {u"8:00|14:00|15"_s});
}

void TestDefaultData::terminalAgendas()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    createAgendaTable(shop.c());
    for (const QString& t : {u"1"_s, u"2"_s})
        shop.c().execute(u"insert into opciones_terminal (identificador,terminal) values (?,?)"_s,
                         {QString(u"PC"_s + t), t});
    addEmployee(shop.c(), 10, false, true, 5);
    addEmployee(shop.c(), 20, false, true, 2);
    addEmployee(shop.c(), 30, false, true, 9);
    addEmployee(shop.c(), 40, true, true, 1); // dismissed
    addEmployee(shop.c(), 50, false, false, 0); // not in the appointment book
    const QString sql
        = u"select terminal, empleado, posicion, tienda from Agenda_Terminal_Empleados order by terminal, posicion"_s;

    CargarAgendaTerminales(shop.c());
    QCOMPARE(
        shop.rows(sql),
        (QStringList {u"1|20|0|"_s, u"1|10|1|"_s, u"1|30|2|"_s, u"2|20|0|"_s, u"2|10|1|"_s, u"2|30|2|"_s}));

    // A new terminal gets the same columns.
    shop.c().execute(u"delete * from Agenda_Terminal_Empleados"_s);
    CargarAgendaTerminal(shop.c(), u"3"_s);
    QCOMPARE(shop.rows(sql), (QStringList {u"3|20|0|"_s, u"3|10|1|"_s, u"3|30|2|"_s}));
}

void TestDefaultData::tillMessages_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<int>("firstCode");
    for (Backend b : kBackends) {
        const QByteArray n = TestBackends::name(b).toUtf8();
        QTest::addRow("%s/hasta 7", n.constData()) << b << QList<int> {3, 7} << 8;
        QTest::addRow("%s/tabla vacia", n.constData()) << b << QList<int> {} << 1;
    }
}

void TestDefaultData::tillMessages()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(QList<int>, existing);
    QFETCH(int, firstCode);

    Shop shop(backend);
    for (int code : existing) {
        shop.c().execute(u"insert into MensajesCaja (codigo,texto,contador) values (?,?,?)"_s,
                         {code, u"viejo"_s, 4});
    }
    const QString program = shop.database->folder() + u"/programa"_s;
    const QString folder = program + u"/Fotos/mensajes"_s; // the program writes "\fotos\Mensajes"
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + u"/b.txt"_s, "precio|10 || fin|\r\nsegunda linea\r\n");
    writeFile(folder + u"/A.txt"_s, "Dijo \"hola\" y 'adi\xC3\xB3s'");
    writeFile(folder + u"/c.txt"_s, "a=b'); delete from mensajescaja; --\n");
    RunState state;
    state.NombreTienda = u"Centro"_s;

    QCOMPARE(ImportarMensajesCaja(shop.c(), state, program).size(), 3);

    QStringList expected;
    for (int code : existing)
        expected.append(u"%1|viejo|4"_s.arg(code));
    expected << u"%1|Dijo \"hola\" y 'adiós'|0"_s.arg(firstCode)
             << u"%1|precio|10 || fin||0"_s.arg(firstCode + 1)
             << u"%1|a=b'); delete from mensajescaja; --|0"_s.arg(firstCode + 2);
    QCOMPARE(shop.rows(u"select codigo, texto, contador from MensajesCaja order by codigo"_s), expected);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList {});

    // Nothing left to import: a second start writes nothing.
    QCOMPARE(ImportarMensajesCaja(shop.c(), state, program), QStringList {});
    QCOMPARE(shop.c().countRows(u"select * from MensajesCaja"_s), qint64(expected.size()));
}

// Each file's row and its removal are one unit: a file that cannot be taken
// out of the folder gets no row (it is imported, once, at a later start), and
// a file set aside by a start that stopped before its row was committed is
// imported by the next.
void TestDefaultData::messagesOnce()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    const QString program = shop.database->folder();
    const QString folder = program + u"/fotos/Mensajes"_s;
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + u"/1.txt"_s, "uno\n");
    writeFile(folder + u"/2.txt"_s, "dos\n");
    writeFile(folder + u"/3.txt"_s, "tres\n");
    const QString sections = folder + u"/.importando"_s;
    const QString obstacle = sections + u"/2.txt"_s; // 2.txt cannot be moved away
    QVERIFY(QDir().mkpath(obstacle));

    QCOMPARE(ImportarMensajesCaja(shop.c(), RunState {}, program).size(), 2);
    QCOMPARE(shop.rows(u"select codigo, texto from MensajesCaja order by codigo"_s),
             (QStringList {u"1|uno"_s, u"2|tres"_s}));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList {u"2.txt"_s});

    QVERIFY(QDir().rmdir(obstacle));
    writeFile(sections + u"/4.txt"_s, "cuatro\n");
    QCOMPARE(ImportarMensajesCaja(shop.c(), RunState {}, program).size(), 2);
    QCOMPARE(ImportarMensajesCaja(shop.c(), RunState {}, program).size(), 0);
    QCOMPARE(shop.rows(u"select codigo, texto from MensajesCaja order by codigo"_s),
             (QStringList {u"1|uno"_s, u"2|tres"_s, u"3|dos"_s, u"4|cuatro"_s}));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList {});
    QCOMPARE(QDir(sections).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList {});
}

void TestDefaultData::messagesWithoutText()
{
    PORTALYX_FETCH_BACKEND(backend);
    Shop shop(backend);
    const QString program = shop.database->folder();
    const QString folder = program + u"/fotos/Mensajes"_s;
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + u"/1.txt"_s, "primero\n");
    writeFile(folder + u"/2.txt"_s, "");
    // A file that lists as a normal file but cannot be opened, even by root.
    const QString unreadable = folder + u"/3.txt"_s;
    QVERIFY(QFile::link(u"/proc/sys/vm/drop_caches"_s, unreadable));
    if (QFile probe(unreadable); !QFileInfo(unreadable).isFile() || probe.open(QIODevice::ReadOnly))
        QSKIP("/proc/sys/vm/drop_caches is not an unreadable file here");
    writeFile(folder + u"/4.txt"_s, "cuarto\n");

    ImportarMensajesCaja(shop.c(), RunState {}, program);

    QCOMPARE(shop.rows(u"select codigo, texto, contador from MensajesCaja order by codigo"_s),
             (QStringList {u"1|primero|0"_s, u"2|cuarto|0"_s}));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList {u"3.txt"_s});
}

void TestDefaultData::languages_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<bool>("withCzech");
    for (Backend b : kBackends) {
        const QByteArray n = TestBackends::name(b).toUtf8();
        QTest::addRow("%s/vacia", n.constData()) << b << false;
        QTest::addRow("%s/con checo", n.constData()) << b << true;
    }
}

void TestDefaultData::languages()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(bool, withCzech);
    Shop shop(backend);
    if (withCzech) {
        shop.c().execute(u"insert into idiomas (nombre,bandera,descripcion) values (?,?,?)"_s,
                         {u"Checo.txt"_s, u"cz.gif"_s, u"Čeština"_s});
    }
    const QString sql = u"select nombre, bandera, descripcion from idiomas order by nombre"_s;

    ComprobarIdiomas(shop.c());
    const QStringList expected {u"Aleman.txt|alemania.gif|"_s,
                                withCzech ? u"Checo.txt|cz.gif|Čeština"_s : u"Checo.txt|checa.gif|"_s};
    QCOMPARE(shop.rows(sql), expected);

    ComprobarIdiomas(shop.c());
    QCOMPARE(shop.rows(sql), expected);
}

QTEST_GUILESS_MAIN(TestDefaultData)
#include "tst_defaultdata.moc"
