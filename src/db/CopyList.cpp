#include "db/CopyList.h"

#include "common/IgnoreFailure.h"
#include "common/LogCategories.h"
#include "db/DatabaseCopy.h"
#include "db/DatabaseRestore.h"
#include "db/DbError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kSafetyInfix = u"-antes-de-restaurar-"_s;

// The day of a daily copy's name, -1 for a safety copy's, 0 for another name.
int dayOfName(const QString& fileName, const QStringList& prefixes)
{
    static const QRegularExpression daily(u"^([1-9]|[12][0-9]|3[01])\\.db$"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression safety(u"^-antes-de-restaurar-[0-9]{8}-[0-9]{6}\\.db$"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QString& prefix : prefixes) {
        if (prefix.isEmpty() || !fileName.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString rest = fileName.mid(prefix.size());
        if (const auto match = daily.match(rest); match.hasMatch())
            return match.captured(1).toInt();
        if (safety.match(rest).hasMatch())
            return -1;
    }
    return 0;
}

} // namespace

namespace CopyList {

QString safetyCopyName(const QString& prefix, const QDateTime& when)
{
    return prefix + kSafetyInfix + when.toString(u"yyyyMMdd-HHmmss"_s) + u".db"_s;
}

bool isCopyName(const QString& fileName, const QStringList& prefixes)
{
    return dayOfName(fileName, prefixes) != 0;
}

QList<Entry> find(const QList<Place>& places)
{
    QList<Entry> entries;
    QStringList seen;
    for (const Place& place : places) {
        const QDir folder(place.folder);
        if (place.folder.isEmpty() || !folder.exists())
            continue;
        for (const QFileInfo& info : folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
            const int day = dayOfName(info.fileName(), place.prefixes);
            const QString path = info.canonicalFilePath();
            if (day == 0 || seen.contains(path))
                continue;
            seen.append(path);
            Entry entry;
            entry.place = place.name;
            entry.file = info.absoluteFilePath();
            entry.day = qMax(day, 0);
            entry.safety = day < 0;
            entry.written = info.lastModified();
            entry.size = info.size();
            entry.engine = DatabaseRestore::engineOf(entry.file);
            entry.marked = DatabaseCopy::isCopy(entry.file);
            entries.append(entry);
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.written > b.written; });
    return entries;
}

void check(QList<Entry>& entries, const QString& requiredTable, ProcessLauncher& processes)
{
    for (Entry& entry : entries) {
        entry.good = false;
        if (!entry.engine || !entry.marked)
            continue;
        // A copy that does not open or lacks the table is not good.
        entry.good = ignoreFailure<DbError>(lcCopies(), "Una copia no sirve para restaurar", [&] {
            DatabaseRestore::checkCopy(entry.file, *entry.engine, requiredTable, processes);
        });
    }
}

const Entry* newestGood(const QList<Entry>& entries)
{
    for (const Entry& entry : entries) {
        if (entry.good ? *entry.good : entry.marked)
            return &entry;
    }
    return nullptr;
}

} // namespace CopyList
