// Ten workstations start the real program at the same moment against one shop
// database, round after round, from the shop's first schema and from an
// up-to-date database: every copy reaches its first form, each new terminal
// gets its own number, and the schema and reference rows are those that one
// start alone leaves.
#include "DatabaseState.h"
#include "db/Connection.h"
#include "Puestos.h"
#include "TestDatabases.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWorkstations = 10;
// Twenty rounds; PORTALYX_PUESTOS_RONDAS sets fewer for slow builds (the
// sanitizer run), where each start costs several times as much.
int rondas()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PORTALYX_PUESTOS_RONDAS", &ok);
    return ok && n > 0 ? n : 20;
}
constexpr int kRoundWait = 180000;

// Rows that belong to a terminal: compared terminal by terminal below.
const QStringList kTerminalTables
    = {u"opciones_terminal"_s, u"agenda_terminal_empleados"_s, u"navegacionventanas"_s};

// The rows of a table keyed by the workstation's name that ten workstations
// leave: the single start's rows, once for each workstation.
QStringList filasDeCadaPuesto(const QStringList& filasPuesto1)
{
    QStringList filas;
    for (int i = 0; i < kWorkstations; ++i) {
        for (const QString& fila : filasPuesto1) {
            QStringList campos = fila.split(u" | "_s);
            for (QString& campo : campos) {
                if (campo == SharedShop::workstationName(0))
                    campo = SharedShop::workstationName(i);
            }
            filas << campos.join(u" | "_s);
        }
    }
    filas.sort();
    return filas;
}

// The appointment-book rows of one terminal, without the terminal column.
QStringList agendaDe(Connection& conexion, qint64 terminal)
{
    const QueryResult r = conexion.query(
        u"select empleado, posicion from Agenda_Terminal_Empleados where terminal = ? order by empleado"_s,
        {terminal});
    QStringList filas;
    for (qsizetype i = 0; i < r.rowCount(); ++i)
        filas << r.value(i, u"empleado"_s).toString() + u'/' + r.value(i, u"posicion"_s).toString();
    return filas;
}

// The workstations whose program window was listed at the last look.
QString g_listadas;

// True once `n` workstations have listed the program's window: the login's
// last write when it loads.
std::function<bool()> ventanasListadas(const SharedShop& tienda, int n)
{
    return [&tienda, n] {
        Connection c;
        c.open(tienda.params());
        const QueryResult r = c.query(
            u"select identificador from navegacionventanas where nomwind = 'Portalyx' order by identificador"_s);
        QStringList puestos;
        for (qsizetype i = 0; i < r.rowCount(); ++i)
            puestos << r.value(i, u"identificador"_s).toString();
        g_listadas = puestos.join(u", "_s);
        return puestos.size() == n;
    };
}

} // namespace

class TestVariosPuestos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arranquesSimultaneos_data();
    void arranquesSimultaneos();
};

void TestVariosPuestos::arranquesSimultaneos_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<bool>("actualizada");
    for (Backend b : {Backend::SQLite, Backend::PostgreSQL}) {
        QTest::addRow("%s-esquema-inicial", qPrintable(TestBackends::name(b))) << b << false;
        QTest::addRow("%s-al-dia", qPrintable(TestBackends::name(b))) << b << true;
    }
}

void TestVariosPuestos::arranquesSimultaneos()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(bool, actualizada);
    SharedShop tienda(backend);
    QVERIFY2(tienda.prepare(kWorkstations), qPrintable(tienda.error()));
    tienda.guardar(u"inicial"_s);

    QString origen = u"inicial"_s;
    if (actualizada) {
        const auto proceso = tienda.launchProgram(0, {u"--upgrade"_s});
        QVERIFY(proceso->waitForFinished(120000));
        QVERIFY2(proceso->exitCode() == 0, qPrintable(tienda.errores(0)));
        tienda.guardar(u"aldia"_s);
        origen = u"aldia"_s;
    }

    // What one workstation starting alone leaves.
    const auto solo = tienda.launchTogether(1, kRoundWait, ventanasListadas(tienda, 1));
    QVERIFY2(solo[0].fallo.isEmpty(), qPrintable(solo[0].fallo));
    const DatabaseState referencia = DatabaseState::leer(tienda.params());
    QStringList agendaReferencia;
    {
        Connection c;
        c.open(tienda.params());
        agendaReferencia = agendaDe(c, 1);
    }

    int arranques = 0, fallos = 0, filasComparadas = 0;
    const int kRounds = rondas();
    for (int ronda = 0; ronda < kRounds; ++ronda) {
        tienda.restaurar(origen);
        const auto resultados
            = tienda.launchTogether(kWorkstations, kRoundWait, ventanasListadas(tienda, kWorkstations));
        QStringList textosFallo;
        for (const auto& r : resultados) {
            ++arranques;
            if (!r.fallo.isEmpty()) {
                ++fallos;
                textosFallo << r.fallo;
            }
        }
        QVERIFY2(textosFallo.isEmpty(),
                 qPrintable(u"round %1: "_s.arg(ronda + 1) + textosFallo.join(u"\n"_s)
                            + u"\nwindows listed: "_s + g_listadas));

        const DatabaseState estado = DatabaseState::leer(tienda.params());
        const QString diferencia = DatabaseState::diferencia(referencia, estado, kTerminalTables);
        QVERIFY2(diferencia.isEmpty(), qPrintable(u"round %1: "_s.arg(ronda + 1) + diferencia));
        QCOMPARE(estado.filas.value(u"navegacionventanas"_s),
                 filasDeCadaPuesto(referencia.filas.value(u"navegacionventanas"_s)));
        for (auto it = estado.filas.cbegin(); it != estado.filas.cend(); ++it) {
            if (!kTerminalTables.contains(it.key()))
                filasComparadas += it.value().size();
        }

        // One row per workstation, numbered 1 to 10 without repeats, each
        // with the appointment book of a new terminal.
        Connection c;
        c.open(tienda.params());
        const QueryResult terminales = c.query(u"select identificador, terminal from opciones_terminal"_s);
        QCOMPARE(terminales.rowCount(), kWorkstations);
        QSet<QString> identificadores;
        QList<qint64> numeros;
        for (int i = 0; i < kWorkstations; ++i) {
            numeros << terminales.value(i, u"terminal"_s).toLongLong();
            identificadores.insert(terminales.value(i, u"identificador"_s).toString());
            QCOMPARE(agendaDe(c, numeros.last()), agendaReferencia);
        }
        std::sort(numeros.begin(), numeros.end());
        QList<qint64> esperados;
        for (int i = 1; i <= kWorkstations; ++i)
            esperados << i;
        QCOMPARE(numeros, esperados);
        QCOMPARE(identificadores.size(), kWorkstations);
    }
    qInfo().noquote() << u"%1 %2: %3 rounds, %4 starts, %5 failures, %6 reference rows compared"_s
                             .arg(TestBackends::name(backend),
                                  actualizada ? u"up to date"_s : u"first schema"_s)
                             .arg(kRounds)
                             .arg(arranques)
                             .arg(fallos)
                             .arg(filasComparadas);
}

QTEST_GUILESS_MAIN(TestVariosPuestos)
#include "tst_variospuestos.moc"
