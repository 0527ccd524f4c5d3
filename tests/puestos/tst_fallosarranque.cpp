// The start-up under faults, with the real program on a demo shop: killed at
// random moments of the upgrade, it converges to the database that one whole
// upgrade leaves; a database held by another writer ends the start with a
// clear message after a bounded wait and leaves the data as it was; a file
// that is not a sound database gives the connection notice.
#include "DatabaseState.h"
#include "db/Connection.h"
#include "Puestos.h"
#include "TestDatabases.h"
#include "upkeep/ActualizarEstructura.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kKills = 8;

QString salidaPrograma(const SharedShop& tienda)
{
    QFile salida(tienda.carpetaPuesto(0) + u"/portalyx.out"_s);
    return salida.open(QIODevice::ReadOnly) ? QString::fromUtf8(salida.readAll()) : QString();
}

int pasosAplicados(const QString& salida)
{
    return int(salida.count(u": aplicado"_s));
}

// Runs `--upgrade` on the workstation to its end; false with the reason when it fails.
QString actualizar(SharedShop& tienda, qint64* ms = nullptr)
{
    QElapsedTimer reloj;
    reloj.start();
    const auto proceso = tienda.launchProgram(0, {u"--upgrade"_s});
    if (!proceso->waitForFinished(120000))
        return u"--upgrade did not end within 120 s"_s;
    if (ms)
        *ms = reloj.elapsed();
    if (proceso->exitStatus() != QProcess::NormalExit || proceso->exitCode() != 0)
        return u"--upgrade failed: "_s + tienda.errores(0);
    return {};
}

void anadirAjuste(SharedShop& tienda, const QByteArray& texto)
{
    QFile ajustes(tienda.carpetaPuesto(0) + u"/quorvex.ini"_s);
    QVERIFY(ajustes.open(QIODevice::Append));
    QVERIFY(ajustes.write(texto) == texto.size());
}

// Waits at most `ms` for the workstation's first window.
QString esperarVentana(const SharedShop& tienda, QProcess& proceso, int ms)
{
    QDeadlineTimer plazo(ms);
    while (!plazo.hasExpired()) {
        const QString ventana = tienda.firstWindow(0);
        if (!ventana.isEmpty())
            return ventana;
        if (proceso.state() == QProcess::NotRunning)
            return u"ended with status %1: %2"_s.arg(proceso.exitCode()).arg(tienda.errores(0));
        QThread::msleep(50);
    }
    return u"no window within %1 ms"_s.arg(ms);
}

} // namespace

class TestFallosArranque : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void muerteDuranteActualizacion_data() { TestBackends::addColumnAndRows(); }
    void muerteDuranteActualizacion();
    void baseOcupadaPorOtro();
    void archivoQueNoEsBase_data();
    void archivoQueNoEsBase();
};

void TestFallosArranque::muerteDuranteActualizacion()
{
    PORTALYX_FETCH_BACKEND(backend);
    SharedShop tienda(backend);
    QVERIFY2(tienda.prepare(1), qPrintable(tienda.error()));
    tienda.guardar(u"inicial"_s);

    qint64 duracion = 0;
    const QString fallo = actualizar(tienda, &duracion);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    const DatabaseState referencia = DatabaseState::leer(tienda.params());

    tienda.restaurar(u"inicial"_s);
    QRandomGenerator azar(20261215);
    // Each copy is killed once it has reported a chosen number of applied
    // steps (the program prints each step as it applies it).
    int muertosEnMarcha = 0;
    QStringList puntos;
    // A loaded machine may let a copy finish before its kill lands: the shop
    // then goes back to the base schema and the kills go on, a bounded number of times.
    for (int intento = 0; puntos.size() < kKills && intento < 3 * kKills; ++intento) {
        // A point inside what is still pending (on PostgreSQL each step commits on its own).
        qsizetype pendientes = 0;
        {
            Connection c;
            c.open(tienda.params());
            pendientes = pendingSteps(c, u"PELUQUERIA"_s).size();
        }
        if (pendientes < 2) {
            tienda.restaurar(u"inicial"_s);
            continue;
        }
        const int target = 1 + int(azar.bounded(quint32(pendientes - 1)));
        const auto proceso = tienda.launchProgram(0, {u"--upgrade"_s});
        QDeadlineTimer plazo(60000);
        while (!plazo.hasExpired() && pasosAplicados(salidaPrograma(tienda)) < target) {
            if (proceso->waitForFinished(1))
                break;
        }
        proceso->kill();
        proceso->waitForFinished(10000);
        QCOMPARE(proceso->state(), QProcess::NotRunning);
        const QString texto = salidaPrograma(tienda);
        const bool terminada = texto.contains(u"Actualización de la estructura terminada"_s);
        if (pasosAplicados(texto) > 0 && !terminada)
            ++muertosEnMarcha;
        puntos << (terminada ? u"end"_s : QString::number(pasosAplicados(texto)));
    }
    const QString ultimo = actualizar(tienda);
    QVERIFY2(ultimo.isEmpty(), qPrintable(ultimo));
    const QString diferencia = DatabaseState::diferencia(referencia, DatabaseState::leer(tienda.params()));
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
    qInfo("%d kills, %d of them after some steps were applied (steps applied at each kill: %s; one whole "
          "upgrade: %lld ms)",
          int(puntos.size()), muertosEnMarcha, qPrintable(puntos.join(u", "_s)), duracion);
    QVERIFY(muertosEnMarcha >= 3);

    if (backend == Backend::SQLite) {
        Connection c;
        c.open(tienda.params());
        QSqlQuery q(c.database());
        QVERIFY(q.exec(u"pragma integrity_check"_s) && q.next());
        QCOMPARE(q.value(0).toString(), u"ok"_s);
    }
}

// Another connection holds the SQLite file's write lock for the whole start:
// the start waits the configured time, then ends with the staff's message;
// nothing of the shop changed.
void TestFallosArranque::baseOcupadaPorOtro()
{
    SharedShop tienda(Backend::SQLite);
    QVERIFY2(tienda.prepare(1), qPrintable(tienda.error()));
    anadirAjuste(tienda, "[BaseDatos]\nEsperaBloqueo=2\n");
    const DatabaseState antes = DatabaseState::leer(tienda.params());

    Connection otro;
    otro.open(tienda.params());
    QSqlQuery q(otro.database());
    QVERIFY(q.exec(u"BEGIN IMMEDIATE"_s));

    QElapsedTimer reloj;
    reloj.start();
    const auto proceso = tienda.launchProgram(0);
    const QString ventana = esperarVentana(tienda, *proceso, 60000);
    proceso->kill();
    proceso->waitForFinished(5000);
    QVERIFY2(ventana.startsWith(
                 u"QMessageBox: Otro puesto está actualizando la base de datos y no ha terminado en 2 "
                 u"segundos."_s),
             qPrintable(ventana));
    QVERIFY(reloj.elapsed() >= 2000);
    QVERIFY(q.exec(u"ROLLBACK"_s));
    otro.close();

    const QString diferencia = DatabaseState::diferencia(antes, DatabaseState::leer(tienda.params()));
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
}

void TestFallosArranque::archivoQueNoEsBase_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<int>("bytesReales"); // > 0: the first bytes of the real database instead
    QTest::newRow("texto") << QByteArray("Esto no es una base de datos.\n") << 0;
    QTest::newRow("cabecera-sin-paginas") << QByteArray() << 100;
    QTest::newRow("primera-pagina") << QByteArray() << 4096;
    QTest::newRow("basura") << QByteArray(64 * 1024, '\xA5') << 0;
}

void TestFallosArranque::archivoQueNoEsBase()
{
    QFETCH(QByteArray, contenido);
    QFETCH(int, bytesReales);
    SharedShop tienda(Backend::SQLite);
    QVERIFY2(tienda.prepare(1), qPrintable(tienda.error()));
    const QString archivo = tienda.archivoBase();
    {
        Connection c; // everything in the main file, no journal beside it
        c.open(tienda.params());
        QSqlQuery q(c.database());
        QVERIFY(q.exec(u"pragma wal_checkpoint(TRUNCATE)"_s));
    }
    QFile base(archivo);
    QVERIFY(base.open(QIODevice::ReadWrite));
    if (bytesReales > 0) {
        QVERIFY(base.resize(bytesReales));
    } else {
        QVERIFY(base.resize(0));
        QCOMPARE(base.write(contenido), contenido.size());
    }
    base.close();
    for (const QString& sufijo : {u"-wal"_s, u"-shm"_s})
        QFile::remove(archivo + sufijo);

    const auto proceso = tienda.launchProgram(0);
    const QString ventana = esperarVentana(tienda, *proceso, 60000);
    proceso->kill();
    proceso->waitForFinished(5000);
    QVERIFY2(ventana == u"frmAvisoConexion"_s, qPrintable(ventana));
}

QTEST_GUILESS_MAIN(TestFallosArranque)
#include "tst_fallosarranque.moc"
