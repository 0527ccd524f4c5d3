#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <thread>

class Connection;
class DataConnector;
struct Platform;
struct RunState;

// Connect test and daily copies of the shop database, at every start.
//
// Opens the connection through `connector`; when that fails nothing else
// happens. Otherwise, with d the day of the month (1 to 31, from the
// platform's clock), it closes the connection and copies the database:
// - SQLite: a snapshot of the live file onto <base>d.db beside it (base: the
//   file's path without its extension), then that copy onto
//   <program folder>/fotos/<TipoPrograma>d.db; when the copy beside the
//   database fails, the program-folder copy is a snapshot of the live file.
//   Last, once today's copy beside the database is written and checked,
//   <base>(d-1).db beside it is deleted ("0" on the 1st, so the last copy of
//   the previous month stays).
// - PostgreSQL: the database is not a file and has no folder to copy into,
//   so only the program-folder copy is made, a pg_dump archive (custom
//   format, for pg_restore) under the same name.
// Every copy of the live database is a consistent snapshot, never a file
// copy of a database others may be writing. A database that is not a shop's
// (isShopDatabase: an empty file) is not copied at all. Only the program's
// own copies are replaced or deleted, and each is as private as the database
// (DatabaseCopy). Failures are silent. An open
// connection names the database to copy and stays open; a closed one is
// opened through the data source for that and closed again. True when a copy
// of today was written and checked (beside the database or in the program
// folder).
// With `outsideFolder` (a folder on another disk or a mounted share), the
// day's copy also goes there as <outsideFolder>/<TipoPrograma>d.db. A folder
// that is missing or not mounted (CopyPlaces::outsideFolderProblem) is never
// created nor filled: that copy is skipped, and the log (and, through
// DailyCopyRun::notice, the menu) says so once a day.
bool CopiaDiaria(const RunState& state, Platform& platform, Connection& connection, DataConnector& connector,
                 const QString& outsideFolder = {});

// The copies of a start, made in a thread of their own: on a shop of
// realistic size they take far longer than the rest of the start, which only
// has to wait for them before it changes the database's structure (a copy
// must exist before that). Destroying it waits for copies under way; the
// application's end (aboutToQuit) makes and waits for them, so a normal exit
// never skips nor cuts them. A copy cut short otherwise is never left under
// its name, only as a hidden temporary file.
class DailyCopyRun : public QObject
{
public:
    // Nothing is copied until start, waitFor or the first window.
    DailyCopyRun(std::function<bool()> copy, QObject* parent);
    ~DailyCopyRun() override;

    // Starts the copies (once).
    void start();
    // Starts them once the program's first window has been put on the screen
    // (the application's first exposed window), so that they do not compete
    // with the start for the processor and the disk; at once without an
    // application object. The application's end makes them and waits.
    void startAfterFirstWindow();
    // Starts the copies if need be and waits until they are done: true when a
    // copy of today was written and checked. Further calls return the same at once.
    bool waitFor();

    // What the staff should be told of these copies, "" when nothing: the
    // outside folder cannot take today's copy (told once a day).
    const QString& notice() const { return m_notice; }
    void setNotice(const QString& notice) { m_notice = notice; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    std::function<bool()> m_copy;
    bool m_result = false; // written by the thread, read once it has ended
    bool m_waitingForWindow = false;
    QString m_notice;
    std::thread m_thread;
};

// CopiaDiaria in two halves: what to copy learnt here and now (from the open
// connection, or from a connect test through the data source), the copies in
// their own thread, prepared and not yet started. Nullptr when the connect
// test failed (nothing is copied). The connection is left as it was found;
// `parent` owns what is returned.
DailyCopyRun* prepareDailyCopy(const RunState& state, Platform& platform, Connection& connection,
                               DataConnector& connector, QObject* parent, const QString& outsideFolder = {});
// The same, with the copies started at once.
DailyCopyRun* startDailyCopy(const RunState& state, Platform& platform, Connection& connection,
                             DataConnector& connector, QObject* parent, const QString& outsideFolder = {});

// Before the upgrade changes the database's structure: throws Error, with a
// message for the shop, when no copy of today could be made (`done` false),
// so that no structural change is ever made without a copy to go back to.
void requireCopyDone(bool done);
