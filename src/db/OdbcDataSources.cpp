#include "db/OdbcDataSources.h"

#include "common/Error.h"
#include "common/LocalFileNames.h"
#include "common/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <odbcinst.h>
#include <sys/stat.h>
#include <unistd.h>

// unixODBC's own answer to "which odbc.ini": exported by libodbcinst but
// declared only in its private header. The user's file comes from ODBCINI or
// the account's home folder (not $HOME); the system's from ODBCSYSINI or /etc.
extern "C" {
BOOL _odbcinst_UserINI(char* pszFileName, BOOL bVerify);
BOOL _odbcinst_SystemINI(char* pszFileName, BOOL bVerify);
}

using namespace Qt::StringLiterals;

namespace OdbcDataSources {

namespace {

const char* const kOdbcIni = "odbc.ini";
const char* const kOdbcInstIni = "odbcinst.ini";
// unixODBC reads odbc.ini in lines of at most this many bytes ("key=value");
// a longer line is cut and the rest read as a line of its own.
constexpr qsizetype kMaxLineBytes = 999;

// Sets the installer's configuration mode (user, system or both files) for one
// operation and puts the previous mode back.
class ConfigModeScope
{
public:
    explicit ConfigModeScope(UWORD mode)
    {
        if (!SQLGetConfigMode(&m_previous))
            m_previous = ODBC_BOTH_DSN;
        SQLSetConfigMode(mode);
    }
    ~ConfigModeScope() { SQLSetConfigMode(m_previous); }
    ConfigModeScope(const ConfigModeScope&) = delete;
    ConfigModeScope& operator=(const ConfigModeScope&) = delete;

private:
    UWORD m_previous = ODBC_BOTH_DSN;
};

// One entry (or, with a null key, the NUL-separated list of keys) of a section.
QByteArray profileString(const QByteArray& section, const char* key, const char* file)
{
    int size = 4096;
    for (;;) {
        QByteArray buffer(size, '\0');
        const int n = SQLGetPrivateProfileString(section.constData(), key, "", buffer.data(), size, file);
        if (n < 0)
            return {};
        if (n < size - 1 || size >= (1 << 20)) {
            buffer.truncate(n);
            return buffer;
        }
        size *= 4; // the answer filled the buffer: it may have been cut
    }
}

QByteArrayList profileKeys(const QByteArray& section, const char* file)
{
    QByteArrayList keys = profileString(section, nullptr, file).split('\0');
    keys.removeAll(QByteArray());
    return keys;
}

bool safeText(const QString& text)
{
    return !text.contains(QChar(u'\0')) && !text.contains(u'\n') && !text.contains(u'\r');
}

bool driverRegistered(const QByteArray& driver)
{
    return !profileString(driver, "Driver", kOdbcInstIni).isEmpty();
}

DWORD lastInstallerError()
{
    DWORD code = 0;
    char message[SQL_MAX_MESSAGE_LENGTH];
    WORD length = 0;
    if (SQLInstallerError(1, &code, message, sizeof(message), &length) == SQL_NO_DATA)
        return 0;
    return code;
}

// The odbc.ini writes that the driver's own setup would do.
bool writeDataSourceEntry(int request, const QByteArray& driver, const QByteArray& dsn,
                          const QList<QPair<QString, QString>>& attributes)
{
    const bool system = request >= AddSystemDsn;
    ConfigModeScope mode(system ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
    if (request == RemoveUserDsn || request == RemoveSystemDsn)
        return SQLRemoveDSNFromIni(dsn.constData());

    const bool configure = request == ConfigUserDsn || request == ConfigSystemDsn;
    const bool exists = !profileKeys(dsn, kOdbcIni).isEmpty();
    if (configure && exists) {
        if (!SQLWritePrivateProfileString(dsn.constData(), "Driver", driver.constData(), kOdbcIni))
            return false;
    } else if (!SQLWriteDSNToIni(dsn.constData(), driver.constData())) {
        return false;
    }
    for (const auto& [name, value] : attributes) {
        if (name.compare(u"DSN"_s, Qt::CaseInsensitive) == 0)
            continue;
        if (!SQLWritePrivateProfileString(dsn.constData(), name.toUtf8().constData(),
                                          value.toUtf8().constData(), kOdbcIni))
            return false;
    }
    return true;
}

bool holdsPassword(const QList<QPair<QString, QString>>& attributes)
{
    for (const auto& [name, value] : attributes) {
        if (!value.isEmpty()
            && (name.compare(u"PWD"_s, Qt::CaseInsensitive) == 0
                || name.compare(u"Password"_s, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

// A file of ours that now holds a password is readable by its owner only.
// A file that belongs to someone else (the administrator's /etc/odbc.ini)
// keeps the access its owner gave it.
void restrictToOwner(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    struct stat info
    {
    };
    if (::stat(path.constData(), &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
        ::chmod(path.constData(), info.st_mode & 0700 & ~mode_t(S_IXUSR));
}

// Before a password is written: a missing file is created readable by its
// owner only, an existing one of ours is made so.
void prepareForSecret(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else
        restrictToOwner(file);
}

// Where Debian and others install ODBC driver libraries.
QString driverLibrary(const QString& fileName)
{
    const QStringList folders = {u"/usr/lib/x86_64-linux-gnu/odbc"_s,
                                 u"/usr/lib/aarch64-linux-gnu/odbc"_s,
                                 u"/usr/lib/odbc"_s,
                                 u"/usr/lib64/odbc"_s,
                                 u"/usr/local/lib/odbc"_s,
                                 u"/usr/lib/x86_64-linux-gnu"_s,
                                 u"/usr/lib64"_s,
                                 u"/usr/lib"_s};
    for (const QString& folder : folders) {
        const QString path = folder + u'/' + fileName;
        if (QFileInfo::exists(path))
            return path;
    }
    return fileName; // unixODBC then searches its own library path
}

void writeFile(const QString& path, const QByteArray& content, bool keepExisting)
{
    QFile file(path);
    if (keepExisting && file.exists())
        return;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()
        || !file.flush())
        throw Error(u"No se ha podido escribir el archivo «"_s + path + u"»: "_s + file.errorString());
}

// The user's data sources may hold a password: the file is the user's alone,
// made so before anything is written into it.
bool makeUserFilePrivate()
{
    QFile file(dataSourceFile(false));
    if (!file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The attributes of `section` in the user's or the system's file, byte for
// byte and in file order.
QList<QPair<QByteArray, QByteArray>> rawEntry(const QByteArray& section, bool system)
{
    ConfigModeScope mode(system ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
    QList<QPair<QByteArray, QByteArray>> entry;
    for (const QByteArray& key : profileKeys(section, kOdbcIni))
        entry.append({key, profileString(section, key.constData(), kOdbcIni)});
    return entry;
}

bool removeEntry(const QByteArray& section, bool system)
{
    ConfigModeScope mode(system ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
    return SQLRemoveDSNFromIni(section.constData());
}

void restoreEntry(const QByteArray& section, bool system, const QList<QPair<QByteArray, QByteArray>>& entry)
{
    removeEntry(section, system);
    ConfigModeScope mode(system ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
    for (const auto& [key, value] : entry)
        SQLWritePrivateProfileString(section.constData(), key.constData(), value.constData(), kOdbcIni);
}

// Writes the data source whole into one file: the old entry goes first, so
// that no key of another driver stays behind, and comes back as it was when
// the new one cannot be written.
bool replaceIn(bool system, const QString& driver, const QByteArray& section,
               const QList<QPair<QString, QString>>& attributes, const std::function<bool()>& works)
{
    const auto old = rawEntry(section, system);
    if (!old.isEmpty() && !removeEntry(section, system))
        return false;
    if (configureDataSource(system ? AddSystemDsn : AddUserDsn, driver, attributes) && (!works || works())) {
        qCInfo(lcDb).noquote() << "Origen de datos" << QString::fromUtf8(section)
                               << "escrito con el controlador" << driver << "en" << dataSourceFile(system);
        return true;
    }
    if (!old.isEmpty()) {
        restoreEntry(section, system, old);
        qCWarning(lcDb).noquote() << "Origen de datos" << QString::fromUtf8(section)
                                  << "no escrito o sin abrir la base de datos; vuelve a estar como estaba en"
                                  << dataSourceFile(system);
    } else {
        removeEntry(section, system);
    }
    return false;
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

QString dataSourceFile(bool system)
{
    char buffer[FILENAME_MAX + 2] = {};
    const BOOL found = system ? _odbcinst_SystemINI(buffer, 0) : _odbcinst_UserINI(buffer, 0);
    buffer[FILENAME_MAX] = '\0';
    return found ? QFile::decodeName(buffer) : QString();
}

QString unwritableReason(const QString& key, const QString& value)
{
    const QString what = u"El valor de «"_s + key + u"» no se puede guardar en el origen de datos: "_s;
    if (!safeText(value))
        return what + u"contiene un salto de línea o un carácter nulo."_s;
    if (value != value.trimmed())
        return what + u"empieza o termina con un espacio."_s;
    const qsizetype line = key.toUtf8().size() + 1 + value.toUtf8().size();
    if (line > kMaxLineBytes)
        return what
            + u"es demasiado largo (%1 bytes; caben %2)."_s.arg(line - key.toUtf8().size() - 1)
                  .arg(kMaxLineBytes - key.toUtf8().size() - 1);
    return {};
}

bool replaceDataSource(const QString& driver, const QList<QPair<QString, QString>>& attributes,
                       const std::function<bool()>& works)
{
    QString dsn;
    for (const auto& [name, value] : attributes) {
        if (name.compare(u"DSN"_s, Qt::CaseInsensitive) == 0)
            dsn = value;
    }
    if (dsn.isEmpty() || !safeText(dsn))
        return false;
    const QByteArray section = dsn.toUtf8();
    // An entry in the user's file hides the system's one from every client.
    if (!rawEntry(section, false).isEmpty())
        return replaceIn(false, driver, section, attributes, works);
    return replaceIn(true, driver, section, attributes, works)
        || replaceIn(false, driver, section, attributes, works);
}

QString encodedPsqlPassword(const QString& password)
{
    QString encoded;
    for (const QChar c : password) {
        if (c == u'%')
            encoded += u"%25"_s;
        else if (c == u'+')
            encoded += u"%2B"_s;
        else
            encoded += c;
    }
    return encoded;
}

QString decodedPsqlPassword(const QString& stored)
{
    const QByteArray bytes = stored.toUtf8();
    QByteArray decoded;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%' && i + 2 < bytes.size() && isHex(bytes.at(i + 1)) && isHex(bytes.at(i + 2))) {
            decoded += char(bytes.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            decoded += c;
        }
    }
    return QString::fromUtf8(decoded);
}

std::optional<Attributes> readDataSource(const QString& name)
{
    if (name.isEmpty() || !safeText(name))
        return std::nullopt;
    const QByteArray section = name.toUtf8();
    ConfigModeScope mode(ODBC_BOTH_DSN);
    const QByteArrayList keys = profileKeys(section, kOdbcIni);
    if (keys.isEmpty())
        return std::nullopt;
    Attributes attributes;
    // Values keep bytes that are not UTF-8: a file name is the driver's bytes.
    for (const QByteArray& key : keys) {
        attributes.insert(QString::fromUtf8(key).toLower(),
                          LocalFileNames::decode(profileString(section, key.constData(), kOdbcIni)));
    }
    return attributes;
}

bool isSecretAttribute(const QString& key)
{
    const QString k = key.toLower();
    return k == u"pwd"_s || k.contains(u"password"_s) || k.contains(u"clave"_s);
}

QString maskedAttributes(const Attributes& attributes)
{
    QStringList pairs;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        pairs.append(it.key() + u'=' + (isSecretAttribute(it.key()) ? u"********"_s : it.value()));
    return pairs.join(u", "_s);
}

QString attributeValue(const Attributes& attributes, const QStringList& names)
{
    for (const QString& name : names) {
        const auto it = attributes.constFind(name.toLower());
        if (it != attributes.constEnd())
            return it.value();
    }
    return {};
}

bool configureDataSource(int request, const QString& driver, const QList<QPair<QString, QString>>& attributes)
{
    if (request < AddUserDsn || request > RemoveSystemDsn || driver.isEmpty() || !safeText(driver))
        return false;
    QString dsn;
    QByteArray list;
    for (const auto& [name, value] : attributes) {
        if (name.isEmpty() || name.contains(u'=') || !safeText(name)
            || !unwritableReason(name, value).isEmpty())
            return false;
        if (name.compare(u"DSN"_s, Qt::CaseInsensitive) == 0)
            dsn = value;
        list += name.toUtf8() + '=' + value.toUtf8() + '\0';
    }
    list += '\0';
    const QByteArray dsnBytes = dsn.toUtf8();
    if (dsn.isEmpty() || !SQLValidDSN(dsnBytes.constData()))
        return false;

    const QByteArray driverBytes = driver.toUtf8();
    const bool system = request >= AddSystemDsn;
    if (!system && !makeUserFilePrivate())
        return false;
    const bool secret = holdsPassword(attributes);
    if (secret)
        prepareForSecret(dataSourceFile(system));
    if (SQLConfigDataSource(nullptr, WORD(request), driverBytes.constData(), list.constData())) {
        if (secret)
            restrictToOwner(dataSourceFile(system));
        return true;
    }
    // Without a setup library (or one without ConfigDSN) unixODBC answers with
    // a general error or a failed library load; any other error came from the
    // driver's own setup and stands. Read it at once: the next installer call
    // clears it.
    const DWORD error = lastInstallerError();
    if (error != ODBC_ERROR_GENERAL_ERR && error != ODBC_ERROR_LOAD_LIB_FAILED)
        return false;
    if (!driverRegistered(driverBytes))
        return false;
    if (!writeDataSourceEntry(request, driverBytes, dsnBytes, attributes))
        return false;
    if (secret)
        restrictToOwner(dataSourceFile(system));
    return true;
}

QString unquotedValue(const QString& value)
{
    const QString text = value.trimmed();
    if (text.size() >= 2 && text.startsWith(u'{') && text.endsWith(u'}')) {
        QString inner = text.mid(1, text.size() - 2);
        return inner.replace(u"}}"_s, u"}"_s);
    }
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}

QString connectionStringDsn(const QString& connectionString)
{
    // Qt passes strings naming a driver, a server or a file DSN on unchanged.
    if (connectionString.contains(u"DRIVER="_s, Qt::CaseInsensitive)
        || connectionString.contains(u"SERVER="_s, Qt::CaseInsensitive)
        || connectionString.contains(u".dsn"_s, Qt::CaseInsensitive))
        return connectionString;
    const qsizetype equals = connectionString.indexOf(u'=');
    if (equals < 0 || connectionString.left(equals).trimmed().compare(u"DSN"_s, Qt::CaseInsensitive) != 0)
        return connectionString;
    QString rest = connectionString.mid(equals + 1).trimmed();
    while (rest.endsWith(u';'))
        rest = rest.chopped(1).trimmed();
    // A lone braced name ("dsn={Mi origen}") is the name inside the braces.
    if (rest.startsWith(u'{') && rest.indexOf(u'}') == rest.size() - 1)
        return rest.mid(1, rest.size() - 2);
    return rest;
}

void writeDriverRegistry(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw Error(u"No se ha podido crear la carpeta «"_s + folder + u"»."_s);
    const QByteArray sqlite = driverLibrary(u"libsqlite3odbc.so"_s).toUtf8();
    const QByteArray postgres = driverLibrary(u"psqlodbcw.so"_s).toUtf8();
    // Setup entries as Debian registers them: neither library offers ConfigDSN.
    const QByteArray registry = "[SQLite3]\n"
                                "Description=SQLite3 ODBC Driver\n"
                                "Driver="
        + sqlite + "\nSetup=" + sqlite
        + "\nUsageCount=1\n\n"
          "[PostgreSQL Unicode]\n"
          "Description=PostgreSQL ODBC driver (Unicode version)\n"
          "Driver="
        + postgres
        + "\nSetup=libodbcpsqlS.so\nUsageCount=1\n\n"
          "[PostgreSQL]\n"
          "Description=PostgreSQL ODBC driver (Unicode version)\n"
          "Driver="
        + postgres + "\nSetup=libodbcpsqlS.so\nUsageCount=1\n";
    writeFile(folder + u"/odbcinst.ini"_s, registry, false);
    writeFile(folder + u"/odbc.ini"_s, QByteArray(), true);
}

void relocateRegistry(const QString& folder)
{
    writeDriverRegistry(folder);
    const QString absolute = QDir(folder).absolutePath();
    qputenv("ODBCSYSINI", QFile::encodeName(absolute));
    qputenv("ODBCINI", QFile::encodeName(absolute + u"/user-odbc.ini"_s));
}

} // namespace OdbcDataSources
