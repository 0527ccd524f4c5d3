#include "common/DirectoryListing.h"

#include <QDir>

#include <algorithm>

namespace DirectoryListing {

bool lessInListingOrder(const QString& a, const QString& b)
{
    const int c = QString::compare(a.toUpper(), b.toUpper(), Qt::CaseSensitive);
    if (c != 0)
        return c < 0;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

namespace {

QStringList sortedEntries(const QString& folder, QDir::Filters filters)
{
    if (folder.isEmpty())
        return {};
    QStringList names = QDir(folder).entryList(filters | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(names.begin(), names.end(), lessInListingOrder);
    return names;
}

} // namespace

QStringList normalFileNames(const QString& folder)
{
    return sortedEntries(folder, QDir::Files);
}

QStringList entryNames(const QString& folder)
{
    return sortedEntries(folder, QDir::AllEntries | QDir::Hidden | QDir::System);
}

} // namespace DirectoryListing
