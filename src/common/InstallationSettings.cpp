#include "common/InstallationSettings.h"

#include "common/Error.h"
#include "common/LogCategories.h"
#include "common/ProgramPaths.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

// A value of the file, or `fallback` when the key is missing. Qt reads an
// unquoted value holding "," as a list; the text is what was written.
QString readValue(const QSettings& file, const QString& key, const QString& fallback)
{
    const QVariant value = file.value(key);
    if (!value.isValid())
        return fallback;
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

} // namespace

InstallationSettings::InstallationSettings()
    : m_dataSourcePasswordCode(u"082117118107055035084122109052081100119"_s)
    , m_sharedSourcePassword(u"BavDun&"_s)
    , m_smartScreenHelpAddress(u"https://www.quorvex.es/ayuda/desactivar-smartscreen"_s)
    , m_antivirusHelpAddress(u"https://www.quorvex.es/ayuda/avast-falso-positivo"_s)
    , m_supportEmail(u"soporte@quorvex.es"_s)
    , m_makerCity(u"Valencia (España)"_s)
    , m_makerPhone(u"Tel. 961 000 000"_s)
    , m_makerWeb(u"www.quorvex.es"_s)
    , m_kmoWebAddress(u"www.quorvex.es/kmo"_s)
    , m_youtubeAddress(u"https://www.youtube.com/@quorvex"_s)
    , m_facebookAddress(u"https://www.facebook.com/quorvex"_s)
    , m_linkedinAddress(u"https://www.linkedin.com/company/quorvex"_s)
    , m_googlePlusAddress(u"https://www.quorvex.es/google"_s)
    , m_webSiteAddress(u"https://www.quorvex.es"_s)
    , m_exchangeRoot(u"/quorvex/bratlon/"_s)
{ }

InstallationSettings::InstallationSettings(const QString& programFolder)
    : InstallationSettings()
{
    // The first file of the list wins: read the last one first.
    const QStringList files = ProgramPaths::installationSettingsFiles(programFolder);
    for (auto it = files.crbegin(); it != files.crend(); ++it)
        read(*it);
}

void InstallationSettings::read(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    const QSettings file(path, QSettings::IniFormat);
    m_dataSourcePasswordCode = readValue(file, u"OrigenDatos/CodigoClave"_s, m_dataSourcePasswordCode);
    m_sharedSourcePassword = readValue(file, u"OrigenDatos/ClaveCompartida"_s, m_sharedSourcePassword);
    m_smartScreenHelpAddress = readValue(file, u"Ayuda/SmartScreen"_s, m_smartScreenHelpAddress);
    m_antivirusHelpAddress = readValue(file, u"Ayuda/Antivirus"_s, m_antivirusHelpAddress);
    m_supportEmail = readValue(file, u"Fabricante/CorreoSoporte"_s, m_supportEmail);
    m_makerCity = readValue(file, u"Fabricante/Ciudad"_s, m_makerCity);
    m_makerPhone = readValue(file, u"Fabricante/Telefono"_s, m_makerPhone);
    m_makerWeb = readValue(file, u"Fabricante/Web"_s, m_makerWeb);
    m_kmoWebAddress = readValue(file, u"Fabricante/WebKMO"_s, m_kmoWebAddress);
    m_youtubeAddress = readValue(file, u"Enlaces/YouTube"_s, m_youtubeAddress);
    m_facebookAddress = readValue(file, u"Enlaces/Facebook"_s, m_facebookAddress);
    m_linkedinAddress = readValue(file, u"Enlaces/LinkedIn"_s, m_linkedinAddress);
    m_googlePlusAddress = readValue(file, u"Enlaces/GooglePlus"_s, m_googlePlusAddress);
    m_webSiteAddress = readValue(file, u"Enlaces/Web"_s, m_webSiteAddress);
    m_exchangeRoot = readValue(file, u"Equipo/CarpetaIntercambio"_s, m_exchangeRoot);
    if (!m_exchangeRoot.isEmpty() && !m_exchangeRoot.endsWith(u'/'))
        m_exchangeRoot += u'/';
    m_workstationName = readValue(file, u"Equipo/NombreEquipo"_s, m_workstationName).trimmed();
    m_dataFolder = readValue(file, u"Carpetas/Datos"_s, m_dataFolder).trimmed();
    m_outsideCopyFolder = readValue(file, u"Copias/CarpetaExterna"_s, m_outsideCopyFolder).trimmed();
    m_programType = readValue(file, u"Programa/Tipo"_s, m_programType).trimmed();
    readKeyboard(readValue(file, u"Puesto/Teclado"_s, QString()).trimmed(), path);
    // Longer waits overflow the engines' own timers (PostgreSQL's lock
    // timeout is in milliseconds in a 32-bit integer): a value out of range
    // is reported when the wait is needed, never used.
    const QString pause = readValue(file, u"BaseDatos/EsperaBloqueo"_s, QString()).trimmed();
    if (!pause.isEmpty()) {
        bool ok = false;
        const qint64 seconds = pause.toLongLong(&ok);
        if (ok && seconds >= 1 && seconds <= kMaxSharedLockWait.count()) {
            m_sharedLockWait = std::chrono::seconds(seconds);
            m_sharedLockWaitError.clear();
        } else {
            m_sharedLockWaitError = u"El valor «"_s + pause
                + u"» de [BaseDatos] EsperaBloqueo en quorvex.ini no es válido: debe ser un número de "
                  u"segundos "
                  u"entre 1 y "_s
                + QString::number(kMaxSharedLockWait.count())
                + u". Corríjalo o bórrelo (se esperan 120 segundos)."_s;
        }
    }
}

void InstallationSettings::readKeyboard(const QString& value, const QString& path)
{
    if (value.isEmpty())
        return;
    const QString name = value.toLower();
    if (name == u"auto")
        m_keyboard = Keyboard::Auto;
    else if (name == u"tactil" || name == u"táctil")
        m_keyboard = Keyboard::Touch;
    else if (name == u"fisico" || name == u"físico")
        m_keyboard = Keyboard::Physical;
    else
        qCWarning(lcStartup).noquote() << "[Puesto] Teclado" << value << "in" << path
                                       << "is not auto, tactil or fisico: the pad follows the touch screen";
}

std::chrono::seconds InstallationSettings::sharedLockWait() const
{
    if (!m_sharedLockWaitError.isEmpty())
        throw Error(m_sharedLockWaitError);
    return m_sharedLockWait;
}

QString InstallationSettings::workstationName(const QString& hostName) const
{
    return m_workstationName.isEmpty() ? hostName : m_workstationName;
}
