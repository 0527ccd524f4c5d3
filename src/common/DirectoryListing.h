#pragma once

#include <QString>
#include <QStringList>

// Folder listings in the order the suite's original file system gives them:
// by name, compared in upper case (so "_x" sorts after "a", as there), names
// that differ only in case then by their exact text so the order is stable.
namespace DirectoryListing {

bool lessInListingOrder(const QString& a, const QString& b);

// Names of the folder's normal files: regular files or links to them, not
// folders, not hidden (".name") files. A missing folder gives an empty list.
QStringList normalFileNames(const QString& folder);

// Names of every entry of the folder, folders and hidden entries included.
QStringList entryNames(const QString& folder);

} // namespace DirectoryListing
