#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The workstation's ODBC data sources, kept by unixODBC in odbc.ini files: the
// system file in the folder named by ODBCSYSINI (next to the driver registry
// odbcinst.ini), the user file named by ODBCINI. unixODBC reads those variables
// once per process, so a relocated registry must be set up before the first
// ODBC call. Names and values are written as UTF-8; values are read as the
// driver reads them, byte for byte: bytes that are not UTF-8 are kept as
// LocalFileNames keeps them, so that a file name still names its file.
namespace OdbcDataSources {

// Requests of configureDataSource, numbered as the ODBC installer numbers them.
enum Request : int
{
    AddUserDsn = 1,
    ConfigUserDsn = 2,
    RemoveUserDsn = 3,
    AddSystemDsn = 4,
    ConfigSystemDsn = 5,
    RemoveSystemDsn = 6,
};

// A data source's attributes, keys in lower case ("driver", "dbq", "pwd").
using Attributes = QMap<QString, QString>;

// The attributes of the data source `name`, looked up first among the user's
// data sources, then among the system's, as the driver manager does; nullopt
// when there is no such data source.
std::optional<Attributes> readDataSource(const QString& name);

// The value of the first of `names` that the data source has, compared
// regardless of case ({"DBQ", "Database"}); "" when it has none of them.
QString attributeValue(const Attributes& attributes, const QStringList& names);

// A value as a driver reads it from a connection string or odbc.ini: spaces
// around it dropped, then one pair of braces ("{/srv/a;b.db}", where "}}"
// stands for "}") or double quotes around it removed.
QString unquotedValue(const QString& value);

// True for an attribute that holds a password ("PWD", "Password", "Clave"...).
bool isSecretAttribute(const QString& key);
// The attributes on one line, "key=value" separated by ", ", with every
// secret shown as "********": for the technician's eyes and the log.
QString maskedAttributes(const Attributes& attributes);

// Adds, configures or removes a data source through the ODBC installer
// (SQLConfigDataSource); `attributes` must hold "DSN" with the data source's
// name. Drivers without a setup library (Debian's SQLite3 and PostgreSQL
// drivers) make the installer fail; for a driver registered in odbcinst.ini
// the entry is then written directly into the user's or the system's odbc.ini,
// as the request says. A configure request creates a missing data source and
// changes only the attributes given. Names or values that odbc.ini cannot
// hold (unwritableReason) are refused. The user's file (ODBCINI, or ~/.odbc.ini) is created when
// missing and made readable by its owner only before a user request writes
// it; any file of the current user that is given a password (PWD, Password)
// is made so too. Returns false when the data source could not be written.
bool configureDataSource(int request, const QString& driver,
                         const QList<QPair<QString, QString>>& attributes);

// Writes the data source whole, with exactly `attributes` (which hold "DSN"):
// where the user's file has it, there (that entry hides the system's one);
// otherwise in the system's file, or in the user's when the system's cannot
// be written. The old entry is removed first, so no key of another driver
// stays, and is put back as it was when the new one cannot be written or when
// `works` (called once it is written, when given) answers false.
bool replaceDataSource(const QString& driver, const QList<QPair<QString, QString>>& attributes,
                       const std::function<bool()>& works = {});

// The odbc.ini file that unixODBC reads and writes for the user's (ODBCINI,
// or .odbc.ini in the home folder of the account, whatever $HOME says) or the
// system's data sources, as unixODBC itself answers.
QString dataSourceFile(bool system);

// Why `value` cannot be kept under `key` in odbc.ini, in Spanish: a line
// break or NUL, spaces at either end (unixODBC drops them) or a line longer
// than unixODBC reads (it cuts it and reads the rest as another line). Empty
// when the value can be written and read back as it is.
QString unwritableReason(const QString& key, const QString& value);

// The PostgreSQL driver reads "+" and "%XX" in a stored password as a space
// and as the byte XX: a password is written with "%" and "+" escaped so that
// the driver reads it back as it is, and read the driver's way.
QString encodedPsqlPassword(const QString& password);
QString decodedPsqlPassword(const QString& stored);

// What to give Qt's ODBC driver as the database name for `connectionString`.
// It takes a plain data-source name or a full connection string, but not a
// connection string that starts with "dsn=": "dsn=Tovrik" becomes "Tovrik",
// "dsn=Tovrik;uid=x" becomes "Tovrik;uid=x" (Qt puts "DSN=" back in front).
// Anything else is returned unchanged.
QString connectionStringDsn(const QString& connectionString);

// Writes `folder`/odbcinst.ini registering the drivers the suite uses:
// "SQLite3" (libsqlite3odbc), "PostgreSQL Unicode" (psqlodbcw) and its alias
// "PostgreSQL"; creates an empty `folder`/odbc.ini when missing, since
// unixODBC writes system data sources only into an existing file. Throws Error
// when the files cannot be written.
void writeDriverRegistry(const QString& folder);

// writeDriverRegistry(folder), then points ODBCSYSINI at `folder` and ODBCINI
// at `folder`/user-odbc.ini, so that no data source outside it is read or
// written. For tests and the demo shop; call before the first ODBC call.
void relocateRegistry(const QString& folder);

} // namespace OdbcDataSources
