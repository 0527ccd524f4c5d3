#pragma once

#include "db/ConnectionParams.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ProcessLauncher;

// The copies of a shop found on disk, for listing them, checking them and
// choosing one to restore.
namespace CopyList {

// A folder where copies live, and the names a copy there may start with
// (the program type, the shop file's own base name).
struct Place
{
    QString name; // for the user: "junto a la base de datos", "fotos", "carpeta externa"
    QString folder;
    QStringList prefixes;
};

struct Entry
{
    QString place; // Place::name
    QString file;
    int day = 0; // day of the month of a daily copy; 0 for a safety copy
    bool safety = false; // written before a restore (never rotated away)
    QDateTime written;
    qint64 size = 0;
    std::optional<Backend> engine; // nullopt: neither a SQLite file nor an archive
    bool marked = false; // one of the program's copies (DatabaseCopy::isCopy)
    std::optional<bool> good; // set by check()
};

// The name of the copy written before a restore, at `when`:
// <prefix>-antes-de-restaurar-<yyyyMMdd-HHmmss>.db.
QString safetyCopyName(const QString& prefix, const QDateTime& when);

// True when `fileName` is a copy's name for one of `prefixes`.
bool isCopyName(const QString& fileName, const QStringList& prefixes);

// The copies in `places`, newest first: files named <prefix><day>.db (day 1
// to 31) or a safety copy's name, whatever their content (a file with a
// copy's name that is no copy is listed unmarked). A missing folder has none.
QList<Entry> find(const QList<Place>& places);

// Checks each entry fully (DatabaseRestore::checkCopy against its own
// engine, `requiredTable` present) and sets `good`.
void check(QList<Entry>& entries, const QString& requiredTable, ProcessLauncher& processes);

// The newest entry that is good (checked) or, unchecked, marked; nullptr
// when there is none.
const Entry* newestGood(const QList<Entry>& entries);

} // namespace CopyList
