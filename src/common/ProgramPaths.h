#pragma once

#include "common/ProgramType.h"

#include <QString>
#include <QStringList>

class ProductInfo;

// The program writes its paths the suite's way, as texts appended to the
// program folder with "\" between the pieces ("\fotos\fotos1"). These
// functions turn such a text into a path of this system. The original file
// system ignores case, so each piece is matched against what exists on disk
// regardless of case ("Fotos" finds the folder "fotos"); from the first piece
// that does not exist on, the pieces keep the spelling given.
namespace ProgramPaths {

// base + suffix. The suffix is split at "\" and "/"; empty and "." pieces are
// skipped. A ".." piece or a NUL character throws Error, so that a value read
// from the database cannot lead outside the base folder. The base is used as
// given.
QString resolve(const QString& base, const QString& suffix);

// resolve(), then creates the folders of the result that are missing, with
// the spelling given. Throws Error when a folder cannot be created.
QString ensureFolder(const QString& base, const QString& suffix);

// A whole path (absolute, or relative to the current folder) written with "\"
// or "/": the separators become "/", "." and ".." are folded away as text,
// and each existing piece is matched regardless of case. For paths the
// program has built itself; use resolve() for pieces that come from data.
QString resolveExisting(const QString& path);

// Where each thing lives. Read-only program files (the executable, the help
// pages, the suite's module executables) are in the program folder;
// everything the program writes at run time is in the data folder. A demo
// folder or a developer build has one folder for both. No other code builds
// these paths.

// The program folder of the Debian package, its data folder and its
// installation settings (a conffile).
inline constexpr const char16_t* packageProgramFolder = u"/opt/portalyx";
inline constexpr const char16_t* packageDataFolder = u"/var/lib/portalyx";
inline constexpr const char16_t* packageSettingsFile = u"/etc/portalyx/quorvex.ini";

// The installation settings files of `programFolder`, the one that wins
// first: the file named by PORTALYX_INSTALACION when set, otherwise the
// package's conffile when `programFolder` is the package's program folder;
// then the program folder's own "quorvex.ini".
QStringList installationSettingsFiles(const QString& programFolder);

// The data folder of `programFolder`: `configured` (the installation
// settings' [Carpetas] Datos) when not empty, the package's data folder for
// the package's program folder, otherwise the program folder itself.
QString dataFolder(const QString& programFolder, const QString& configured);

// The executable of a program type in the program folder: portalyx-<TIPO>.
QString typeExecutable(const QString& programFolder, ProgramType type);

// The embedded shop database of the program type: <data folder>/<TIPO>.db.
QString shopDatabase(const ProductInfo& product, ProgramType type);
// The workstation's own reports database (the suite's data source "Tovrik").
QString reportsDatabase(const ProductInfo& product);
// The shop's photos folder ("Fotos"), where logos and employee pictures live.
QString photosFolder(const ProductInfo& product);
// The folder of the photo strip of the login and the menu.
QString photoStripFolder(const ProductInfo& product);
// The day's copy of the shop database kept in the data folder: fotos/<TIPO><day>.db.
QString dailyCopy(const ProductInfo& product, ProgramType type, int day);
// The folder of the cash-message files under a data folder, in the suite's
// notation ("\fotos\Mensajes").
QString cashMessagesFolder(const QString& dataFolder);
// The folder that holds the pending exchange request files.
QString exchangeRequestFolder(const ProductInfo& product);
// The hand-off file that the welcome module reads.
QString handOffFile(const ProductInfo& product);
// The rescue batch that a technician may leave for a start without the splash.
QString rescueBatch(const ProductInfo& product);
// The folder the rescue batch runs in.
QString rescueFolder(const ProductInfo& product);
// A help page given relative to the program folder.
QString helpPage(const ProductInfo& product, const QString& page);
// The folder of the suite's module executables (also their working folder).
QString modulesFolder(const ProductInfo& product);

} // namespace ProgramPaths
