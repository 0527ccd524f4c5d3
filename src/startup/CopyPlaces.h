#pragma once

#include "common/ProgramType.h"
#include "db/ConnectionParams.h"
#include "db/CopyList.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class ProductInfo;

// Where the shop's copies are kept: beside a SQLite database, in the data
// folder's fotos/, and in the outside folder of the installation settings.
namespace CopyPlaces {

inline constexpr const char16_t* kBesideDatabase = u"junto a la base de datos";
inline constexpr const char16_t* kDataFolder = u"fotos";
inline constexpr const char16_t* kOutsideFolder = u"carpeta externa";

// The places of the shop `shop` of program type `type`; `outsideFolder` may
// be empty (none configured).
QList<CopyList::Place> places(const ConnectionParams& shop, const ProductInfo& product, ProgramType type,
                              const QString& outsideFolder);

// Why the outside folder cannot take copies now, in Spanish, or nullopt when
// it can: it must exist and be a folder (it is never created, so a share
// that is not mounted is never filled on the system disk), and a folder
// under /media or /mnt must be on a mounted disk or share (itself or a
// folder between it and /media or /mnt a mount point).
std::optional<QString> outsideFolderProblem(const QString& folder);

// The outside folder's day copy, <folder>/<TIPO><day>.db.
QString outsideCopy(const QString& folder, ProgramType type, int day);

// The safety copy written before a restore, in the data folder's fotos/:
// a name no file has yet.
QString safetyCopy(const ProductInfo& product, ProgramType type, const QDateTime& when);

// Whether the skipped outside copy was already reported on `today` (the
// report is made once a day); marks it reported when not. The mark is a
// small file in the data folder's fotos/.
bool reportOutsideSkipOnce(const ProductInfo& product, const QDate& today);

} // namespace CopyPlaces
