#include "startup/CopiaDiaria.h"

#include "common/Error.h"
#include "common/ProgramPaths.h"
#include "common/RunState.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/DatabaseCopy.h"
#include "platform/Platform.h"
#include "startup/DataSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWindow>

#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

bool snapshotIgnoringErrors(const ConnectionParams& origen, const QString& destino,
                            ProcessLauncher& processes, const Clock& clock)
{
    try {
        DatabaseCopy::snapshot(origen, destino, processes, clock, shopTable());
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool copyIgnoringErrors(const QString& origen, const QString& destino, const Clock& clock)
{
    try {
        DatabaseCopy::copyFinished(origen, destino, clock);
        return true;
    } catch (const Error&) {
        return false;
    }
}

void processPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

namespace {

// The copies' thread's nice value: well behind the start, not idle-only, so
// that a start that must wait for its copy is not left waiting on a busy machine.
constexpr int kCopiesPriority = 10;

// What the copies need, gathered on the start's thread (the clock, the paths
// resolved against the folders as they are now), so that making them touches
// nothing that the start is using.
struct Copies
{
    ConnectionParams origen;
    QString hoy; // beside the database (SQLite)
    QString ayer;
    QString programa; // in the program folder
};

std::optional<Copies> prepararCopias(const RunState& estado, Platform& platform, Connection& connection,
                                     DataConnector& conector)
{
    Copies copias;
    QString base;
    bool esTienda = false;
    // An open connection tells what to copy; otherwise the data source is
    // opened for that and closed again.
    const bool yaAbierta = connection.isOpen();
    try {
        if (!yaAbierta) {
            conector.Connect(estado.TipoPrograma, connection);
            processPendingEvents();
        }
        copias.origen = connection.params();
        base = connection.defaultDatabase();
        esTienda = isShopDatabase(connection);
    } catch (const Error&) {
        esTienda = false;
    }
    if (!yaAbierta)
        connection.close();
    // A database that is not a shop's (an empty file) is never copied over
    // the shop's copies.
    if (!esTienda)
        return std::nullopt;

    try {
        const int numero = platform.clock.now().date().day();
        const QString dia = QString::number(numero);
        copias.programa = ProgramPaths::dailyCopy(platform.product, estado.TipoPrograma, numero);
        if (copias.origen.backend == Backend::SQLite) {
            copias.hoy = ProgramPaths::resolveExisting(base + dia + u".db"_s);
            copias.ayer = ProgramPaths::resolveExisting(base + QString::number(numero - 1) + u".db"_s);
        }
    } catch (const Error&) {
        // A path that cannot be resolved: no copy today.
        return std::nullopt;
    }
    return copias;
}

bool hacerCopias(const Copies& copias, ProcessLauncher& processes, const Clock& clock)
{
    try {
        // The program folder's "fotos" may not be there yet on a new installation.
        QDir().mkpath(QFileInfo(copias.programa).absolutePath());
        if (copias.origen.backend == Backend::PostgreSQL)
            return snapshotIgnoringErrors(copias.origen, copias.programa, processes, clock);

        const bool hoy = snapshotIgnoringErrors(copias.origen, copias.hoy, processes, clock);
        const bool copiada = hoy ? copyIgnoringErrors(copias.hoy, copias.programa, clock)
                                 : snapshotIgnoringErrors(copias.origen, copias.programa, processes, clock);

        // The previous day's copy goes only once today's is written and
        // checked beside it, and only when it is one of the program's copies.
        // A failed delete is left for the next start.
        if (hoy && QFileInfo(copias.ayer).isFile() && DatabaseCopy::isCopy(copias.ayer))
            QFile::remove(copias.ayer);
        return hoy || copiada;
    } catch (const Error&) {
        // Copies are a convenience: nothing here may stop the start-up.
        return false;
    }
}

} // namespace

bool CopiaDiaria(const RunState& estado, Platform& platform, Connection& connection, DataConnector& conector)
{
    const std::optional<Copies> copias = prepararCopias(estado, platform, connection, conector);
    return copias && hacerCopias(*copias, platform.processes, platform.clock);
}

DailyCopyRun::DailyCopyRun(std::function<bool()> copia, QObject* parent)
    : QObject(parent)
    , m_copia(std::move(copia))
{ }

DailyCopyRun::~DailyCopyRun()
{
    // Copies not begun by now are not begun: what they need (the platform)
    // may be gone with the run.
    if (m_waitingForWindow && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    if (m_thread.joinable())
        m_thread.join();
}

void DailyCopyRun::start()
{
    if (m_waitingForWindow && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_waitingForWindow = false;
    if (!m_copia)
        return;
    m_thread = std::thread([this, copia = std::move(m_copia)] {
        // The copies give way to the start (and to the workstation's other
        // programs) on a busy processor; pg_dump, started from this thread,
        // inherits the lower priority. A refusal changes nothing.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kCopiesPriority);
        m_result = copia();
    });
    m_copia = nullptr;
}

void DailyCopyRun::startAfterFirstWindow()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return start();
    if (!m_waitingForWindow && m_copia) {
        m_waitingForWindow = true;
        app->installEventFilter(this);
        // A run that ends without ever showing a window still makes them,
        // and the program ends only once they are done.
        connect(app, &QCoreApplication::aboutToQuit, this, &DailyCopyRun::waitFor);
    }
}

bool DailyCopyRun::eventFilter(QObject* objeto, QEvent* evento)
{
    // The window is painted while its expose event is handled: the copies
    // start right after that.
    if (m_waitingForWindow && evento->type() == QEvent::Expose && objeto->isWindowType()
        && static_cast<QWindow*>(objeto)->isExposed()) {
        QMetaObject::invokeMethod(
            this, [this] { start(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(objeto, evento);
}

bool DailyCopyRun::waitFor()
{
    start();
    if (m_thread.joinable())
        m_thread.join();
    return m_result;
}

DailyCopyRun* prepareDailyCopy(const RunState& estado, Platform& platform, Connection& connection,
                               DataConnector& conector, QObject* parent)
{
    std::optional<Copies> copias = prepararCopias(estado, platform, connection, conector);
    if (!copias)
        return nullptr;
    ProcessLauncher& processes = platform.processes;
    const Clock& clock = platform.clock;
    return new DailyCopyRun(
        [copias = std::move(*copias), &processes, &clock] { return hacerCopias(copias, processes, clock); },
        parent);
}

DailyCopyRun* startDailyCopy(const RunState& estado, Platform& platform, Connection& connection,
                             DataConnector& conector, QObject* parent)
{
    DailyCopyRun* copia = prepareDailyCopy(estado, platform, connection, conector, parent);
    if (copia)
        copia->start();
    return copia;
}

void requireCopyDone(bool hecha)
{
    if (hecha)
        return;
    throw Error(
        u"No se ha podido hacer la copia de seguridad de la base de datos, y sin ella no se cambia su "
        u"estructura: no se ha cambiado nada. Compruebe que queda espacio en el disco y que se puede "
        u"escribir en la carpeta de las copias; la actualización se hará en el próximo arranque."_s);
}
