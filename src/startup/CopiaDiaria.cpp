#include "startup/CopiaDiaria.h"

#include "common/Error.h"
#include "common/LogCategories.h"
#include "common/ProgramPaths.h"
#include "common/RunState.h"
#include "components/DataConnector.h"
#include "db/Connection.h"
#include "db/DatabaseCopy.h"
#include "platform/Platform.h"
#include "startup/CopyPlaces.h"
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

bool snapshotIgnoringErrors(const ConnectionParams& source, const QString& target, ProcessLauncher& processes,
                            const Clock& clock)
{
    try {
        DatabaseCopy::snapshot(source, target, processes, clock, shopTable());
        qCInfo(lcCopies).noquote().nospace() << u"Copia hecha: "_s << target;
        return true;
    } catch (const Error& e) {
        qCWarning(lcCopies).noquote().nospace() << u"Copia fallida ("_s << target << u"): "_s << e.text();
        return false;
    }
}

bool copyIgnoringErrors(const QString& source, const QString& target, const Clock& clock)
{
    try {
        DatabaseCopy::copyFinished(source, target, clock);
        qCInfo(lcCopies).noquote().nospace() << u"Copia hecha: "_s << target;
        return true;
    } catch (const Error& e) {
        qCWarning(lcCopies).noquote().nospace() << u"Copia fallida ("_s << target << u"): "_s << e.text();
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
    ConnectionParams source;
    QString today; // beside the database (SQLite)
    QString yesterday;
    QString program; // in the program folder
    QString outside; // in the outside folder, when it takes copies today
    QString notice; // for the staff: the outside folder skipped (once a day)
};

// The outside folder's copy of `day`, "" when the folder is not configured or
// cannot take it now (a share not mounted is never filled on the system
// disk). A skip is told once a day: logged, and kept in `notice` for the staff.
QString outsideTarget(const QString& folder, ProgramType type, int day, Platform& platform, QString& notice)
{
    if (folder.isEmpty())
        return {};
    if (const std::optional<QString> problem = CopyPlaces::outsideFolderProblem(folder)) {
        if (CopyPlaces::reportOutsideSkipOnce(platform.product, platform.clock.now().date())) {
            notice = u"Hoy no se ha hecho la copia de seguridad en la carpeta externa: "_s + *problem
                + u". Avise al técnico."_s;
            qCWarning(lcCopies).noquote()
                << QString(u"Hoy no se hace la copia en la carpeta externa: "_s + *problem);
        }
        return {};
    }
    return CopyPlaces::outsideCopy(folder, type, day);
}

std::optional<Copies> prepareCopies(const RunState& state, Platform& platform, Connection& connection,
                                    DataConnector& connector, const QString& outsideFolder)
{
    Copies copies;
    QString base;
    bool isShop = false;
    // An open connection tells what to copy; otherwise the data source is
    // opened for that and closed again.
    const bool alreadyOpen = connection.isOpen();
    QString why = u"no es la base de datos de una tienda"_s;
    try {
        if (!alreadyOpen) {
            connector.Connect(state.TipoPrograma, connection);
            processPendingEvents();
        }
        copies.source = connection.params();
        base = connection.defaultDatabase();
        isShop = isShopDatabase(connection);
    } catch (const Error& e) {
        isShop = false;
        why = e.text();
    }
    if (!alreadyOpen)
        connection.close();
    // A database that is not a shop's (an empty file) is never copied over
    // the shop's copies.
    if (!isShop) {
        qCWarning(lcCopies).noquote().nospace() << u"Copia diaria no hecha: "_s << why;
        return std::nullopt;
    }

    try {
        const int number = platform.clock.now().date().day();
        const QString day = QString::number(number);
        copies.program = ProgramPaths::dailyCopy(platform.product, state.TipoPrograma, number);
        copies.outside = outsideTarget(outsideFolder, state.TipoPrograma, number, platform, copies.notice);
        if (copies.source.backend == Backend::SQLite) {
            copies.today = ProgramPaths::resolveExisting(base + day + u".db"_s);
            copies.yesterday = ProgramPaths::resolveExisting(base + QString::number(number - 1) + u".db"_s);
        }
    } catch (const Error& e) {
        // A path that cannot be resolved: no copy today.
        qCWarning(lcCopies).noquote().nospace() << u"Copia diaria no hecha: "_s << e.text();
        return std::nullopt;
    }
    return copies;
}

// The day's finished copy onto the outside folder: the same file, mark and
// permissions, one per day of the month like the others.
void copyOutside(const QString& copy, const QString& target, const Clock& clock)
{
    if (target.isEmpty())
        return;
    try {
        DatabaseCopy::copyFinished(copy, target, clock);
    } catch (const Error& e) {
        qCWarning(lcCopies).noquote() << e.text();
    }
}

bool makeCopies(const Copies& copies, ProcessLauncher& processes, const Clock& clock)
{
    try {
        // The program folder's "fotos" may not be there yet on a new installation.
        QDir().mkpath(QFileInfo(copies.program).absolutePath());
        if (copies.source.backend == Backend::PostgreSQL) {
            const bool copied = snapshotIgnoringErrors(copies.source, copies.program, processes, clock);
            if (copied)
                copyOutside(copies.program, copies.outside, clock);
            return copied;
        }

        const bool today = snapshotIgnoringErrors(copies.source, copies.today, processes, clock);
        const bool copied = today ? copyIgnoringErrors(copies.today, copies.program, clock)
                                  : snapshotIgnoringErrors(copies.source, copies.program, processes, clock);
        if (today || copied)
            copyOutside(today ? copies.today : copies.program, copies.outside, clock);

        // The previous day's copy goes only once today's is written and
        // checked beside it, and only when it is one of the program's copies.
        // A failed delete is left for the next start.
        if (today && QFileInfo(copies.yesterday).isFile() && DatabaseCopy::isCopy(copies.yesterday))
            QFile::remove(copies.yesterday);
        return today || copied;
    } catch (const Error& e) {
        // Copies are a convenience: nothing here may stop the start-up.
        qCWarning(lcCopies).noquote().nospace() << u"Copia diaria fallida: "_s << e.text();
        return false;
    }
}

} // namespace

bool CopiaDiaria(const RunState& state, Platform& platform, Connection& connection, DataConnector& connector,
                 const QString& outsideFolder)
{
    const std::optional<Copies> copies = prepareCopies(state, platform, connection, connector, outsideFolder);
    return copies && makeCopies(*copies, platform.processes, platform.clock);
}

DailyCopyRun::DailyCopyRun(std::function<bool()> copy, QObject* parent)
    : QObject(parent)
    , m_copy(std::move(copy))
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
    if (!m_copy)
        return;
    m_thread = std::thread([this, copy = std::move(m_copy)] {
        // The copies give way to the start (and to the workstation's other
        // programs) on a busy processor; pg_dump, started from this thread,
        // inherits the lower priority. A refusal changes nothing.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kCopiesPriority);
        m_result = copy();
    });
    m_copy = nullptr;
}

void DailyCopyRun::startAfterFirstWindow()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return start();
    if (!m_waitingForWindow && m_copy) {
        m_waitingForWindow = true;
        app->installEventFilter(this);
        // A run that ends without ever showing a window still makes them,
        // and the program ends only once they are done.
        connect(app, &QCoreApplication::aboutToQuit, this, &DailyCopyRun::waitFor);
    }
}

bool DailyCopyRun::eventFilter(QObject* object, QEvent* event)
{
    // The window is painted while its expose event is handled: the copies
    // start right after that.
    if (m_waitingForWindow && event->type() == QEvent::Expose && object->isWindowType()
        && static_cast<QWindow*>(object)->isExposed()) {
        QMetaObject::invokeMethod(
            this, [this] { start(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(object, event);
}

bool DailyCopyRun::waitFor()
{
    start();
    if (m_thread.joinable())
        m_thread.join();
    return m_result;
}

DailyCopyRun* prepareDailyCopy(const RunState& state, Platform& platform, Connection& connection,
                               DataConnector& connector, QObject* parent, const QString& outsideFolder)
{
    std::optional<Copies> copies = prepareCopies(state, platform, connection, connector, outsideFolder);
    if (!copies)
        return nullptr;
    ProcessLauncher& processes = platform.processes;
    const Clock& clock = platform.clock;
    const QString notice = copies->notice;
    auto* run = new DailyCopyRun(
        [copies = std::move(*copies), &processes, &clock] { return makeCopies(copies, processes, clock); },
        parent);
    run->setNotice(notice);
    return run;
}

DailyCopyRun* startDailyCopy(const RunState& state, Platform& platform, Connection& connection,
                             DataConnector& connector, QObject* parent, const QString& outsideFolder)
{
    DailyCopyRun* copy = prepareDailyCopy(state, platform, connection, connector, parent, outsideFolder);
    if (copy)
        copy->start();
    return copy;
}

void requireCopyDone(bool done)
{
    if (done)
        return;
    throw Error(
        u"No se ha podido hacer la copia de seguridad de la base de datos, y sin ella no se cambia su "
        u"estructura: no se ha cambiado nada. Compruebe que queda espacio en el disco y que se puede "
        u"escribir en la carpeta de las copias; la actualización se hará en el próximo arranque."_s);
}
