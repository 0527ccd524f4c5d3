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
int rounds()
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
QStringList rowsOfEachWorkstation(const QStringList& rowsWorkstation1)
{
    QStringList rows;
    for (int i = 0; i < kWorkstations; ++i) {
        for (const QString& row : rowsWorkstation1) {
            QStringList fields = row.split(u" | "_s);
            for (QString& field : fields) {
                if (field == SharedShop::workstationName(0))
                    field = SharedShop::workstationName(i);
            }
            rows << fields.join(u" | "_s);
        }
    }
    rows.sort();
    return rows;
}

// The appointment-book rows of one terminal, without the terminal column.
QStringList agendaOf(Connection& conn, qint64 terminal)
{
    const QueryResult r = conn.query(
        u"select empleado, posicion from Agenda_Terminal_Empleados where terminal = ? order by empleado"_s,
        {terminal});
    QStringList rows;
    for (qsizetype i = 0; i < r.rowCount(); ++i)
        rows << r.value(i, u"empleado"_s).toString() + u'/' + r.value(i, u"posicion"_s).toString();
    return rows;
}

// The workstations whose program window was listed at the last look.
QString g_listed;

// True once `n` workstations have listed the program's window: the login's
// last write when it loads.
std::function<bool()> windowsListed(const SharedShop& shop, int n)
{
    return [&shop, n] {
        Connection c;
        c.open(shop.params());
        const QueryResult r = c.query(
            u"select identificador from navegacionventanas where nomwind = 'Portalyx' order by identificador"_s);
        QStringList workstations;
        for (qsizetype i = 0; i < r.rowCount(); ++i)
            workstations << r.value(i, u"identificador"_s).toString();
        g_listed = workstations.join(u", "_s);
        return workstations.size() == n;
    };
}

} // namespace

class TestManyWorkstations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void simultaneousStarts_data();
    void simultaneousStarts();
};

void TestManyWorkstations::simultaneousStarts_data()
{
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<bool>("updated");
    for (Backend b : {Backend::SQLite, Backend::PostgreSQL}) {
        QTest::addRow("%s-esquema-inicial", qPrintable(TestBackends::name(b))) << b << false;
        QTest::addRow("%s-al-dia", qPrintable(TestBackends::name(b))) << b << true;
    }
}

void TestManyWorkstations::simultaneousStarts()
{
    PORTALYX_FETCH_BACKEND(backend);
    QFETCH(bool, updated);
    SharedShop shop(backend);
    QVERIFY2(shop.prepare(kWorkstations), qPrintable(shop.error()));
    shop.save(u"inicial"_s);

    QString source = u"inicial"_s;
    if (updated) {
        const auto process = shop.launchProgram(0, {u"--upgrade"_s});
        QVERIFY(process->waitForFinished(120000));
        QVERIFY2(process->exitCode() == 0, qPrintable(shop.errors(0)));
        shop.save(u"aldia"_s);
        source = u"aldia"_s;
    }

    // What one workstation starting alone leaves.
    const auto alone = shop.launchTogether(1, kRoundWait, windowsListed(shop, 1));
    QVERIFY2(alone[0].failure.isEmpty(), qPrintable(alone[0].failure));
    const DatabaseState reference = DatabaseState::read(shop.params());
    QStringList agendaReference;
    {
        Connection c;
        c.open(shop.params());
        agendaReference = agendaOf(c, 1);
    }

    int starts = 0, failures = 0, rowsCompared = 0;
    const int kRounds = rounds();
    for (int round = 0; round < kRounds; ++round) {
        shop.restore(source);
        const auto results
            = shop.launchTogether(kWorkstations, kRoundWait, windowsListed(shop, kWorkstations));
        QStringList failureTexts;
        for (const auto& r : results) {
            ++starts;
            if (!r.failure.isEmpty()) {
                ++failures;
                failureTexts << r.failure;
            }
        }
        QVERIFY2(failureTexts.isEmpty(),
                 qPrintable(u"round %1: "_s.arg(round + 1) + failureTexts.join(u"\n"_s)
                            + u"\nwindows listed: "_s + g_listed));

        const DatabaseState state = DatabaseState::read(shop.params());
        const QString difference = DatabaseState::difference(reference, state, kTerminalTables);
        QVERIFY2(difference.isEmpty(), qPrintable(u"round %1: "_s.arg(round + 1) + difference));
        QCOMPARE(state.rows.value(u"navegacionventanas"_s),
                 rowsOfEachWorkstation(reference.rows.value(u"navegacionventanas"_s)));
        for (auto it = state.rows.cbegin(); it != state.rows.cend(); ++it) {
            if (!kTerminalTables.contains(it.key()))
                rowsCompared += it.value().size();
        }

        // One row per workstation, numbered 1 to 10 without repeats, each
        // with the appointment book of a new terminal.
        Connection c;
        c.open(shop.params());
        const QueryResult terminals = c.query(u"select identificador, terminal from opciones_terminal"_s);
        QCOMPARE(terminals.rowCount(), kWorkstations);
        QSet<QString> identificadores;
        QList<qint64> numbers;
        for (int i = 0; i < kWorkstations; ++i) {
            numbers << terminals.value(i, u"terminal"_s).toLongLong();
            identificadores.insert(terminals.value(i, u"identificador"_s).toString());
            QCOMPARE(agendaOf(c, numbers.last()), agendaReference);
        }
        std::sort(numbers.begin(), numbers.end());
        QList<qint64> expectedValues;
        for (int i = 1; i <= kWorkstations; ++i)
            expectedValues << i;
        QCOMPARE(numbers, expectedValues);
        QCOMPARE(identificadores.size(), kWorkstations);
    }
    qInfo().noquote() << u"%1 %2: %3 rounds, %4 starts, %5 failures, %6 reference rows compared"_s
                             .arg(TestBackends::name(backend), updated ? u"up to date"_s : u"first schema"_s)
                             .arg(kRounds)
                             .arg(starts)
                             .arg(failures)
                             .arg(rowsCompared);
}

QTEST_GUILESS_MAIN(TestManyWorkstations)
#include "tst_variospuestos.moc"
