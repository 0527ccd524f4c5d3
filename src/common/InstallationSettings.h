#pragma once

#include <QString>

#include <chrono>

// The suite-wide installation settings: values that each installation may set
// and that do not live in the shop database. They are read once from the
// files that ProgramPaths::installationSettingsFiles names: the installed
// package's /etc/portalyx/quorvex.ini first, then "quorvex.ini" in the program
// folder (its name matched regardless of case); a key takes the value of the
// first file that has it, and the compiled-in default when none has it.
//
//   [OrigenDatos]
//   CodigoClave=<decimal digits, three per character: the password written into
//               the data source "Quorvex" (39 digits, 13 characters)>
//   ClaveCompartida=<password of the earlier programs' data sources; default BavDun&>
//   [Ayuda]
//   SmartScreen=<help page on turning off the Windows SmartScreen filter>
//   Antivirus=<the maker's help page on the antivirus false positive>
//   [Fabricante]
//   CorreoSoporte=<support e-mail address of the maker>
//   Ciudad=, Telefono=, Web=<the maker's contact texts of the logo frame>
//   WebKMO=<web address shown for the point-of-sale type KMO>
//   [Enlaces]
//   YouTube=, Facebook=, LinkedIn=, GooglePlus=, Web=<the maker's pages opened
//               by the link icons of the menu>
//   [Equipo]
//   CarpetaIntercambio=<root folder of the multi-store exchange; default /quorvex/bratlon/>
//   NombreEquipo=<name of this workstation; empty: the computer's host name>
//   [Programa]
//   Tipo=<the shop's program type: `portalyx` starts the program folder's
//               portalyx-<Tipo>; empty: the executable's own type>
//   [Puesto]
//   Teclado=auto|tactil|fisico <the login's on-screen pad: auto shows it when
//               the workstation has a touch screen, tactil always, fisico never;
//               default auto>
//   [Carpetas]
//   Datos=<the data folder: where the program writes at run time; empty: the
//               package's /var/lib/portalyx when installed, the program folder otherwise>
//   [Copias]
//   CarpetaExterna=<a folder on another disk or a mounted share that also gets
//               the day's copy; empty: none>
//
// The file is read with Qt's INI rules: a value holding "," or ";" or
// starting or ending with spaces must be written between double quotes, and
// "\" starts an escape.
//
// The two passwords are secrets: their accessors say so in their names, and
// nothing in the program logs, shows or prints them.
class InstallationSettings
{
public:
    // [Puesto] Teclado: when the login offers its on-screen pad.
    enum class Keyboard
    {
        Auto, // with a touch screen
        Touch, // always ("tactil")
        Physical, // never ("fisico")
    };

    static constexpr const char16_t* fileName = u"quorvex.ini";

    // Only the compiled-in defaults.
    InstallationSettings();
    // The defaults, overridden by the installation's settings files.
    explicit InstallationSettings(const QString& programFolder);

    // The password code of the suite's data source, as stored (digits).
    const QString& secretDataSourcePasswordCode() const { return m_dataSourcePasswordCode; }
    // The shared password of the earlier programs' data sources.
    const QString& secretSharedSourcePassword() const { return m_sharedSourcePassword; }

    const QString& smartScreenHelpAddress() const { return m_smartScreenHelpAddress; }
    const QString& antivirusHelpAddress() const { return m_antivirusHelpAddress; }
    const QString& supportEmail() const { return m_supportEmail; }

    const QString& makerCity() const { return m_makerCity; }
    const QString& makerPhone() const { return m_makerPhone; }
    const QString& makerWeb() const { return m_makerWeb; }
    const QString& kmoWebAddress() const { return m_kmoWebAddress; }

    // The maker's pages behind the menu's link icons.
    const QString& youtubeAddress() const { return m_youtubeAddress; }
    const QString& facebookAddress() const { return m_facebookAddress; }
    const QString& linkedinAddress() const { return m_linkedinAddress; }
    const QString& googlePlusAddress() const { return m_googlePlusAddress; }
    const QString& webSiteAddress() const { return m_webSiteAddress; }

    // The exchange root folder, ending with "/".
    const QString& exchangeRoot() const { return m_exchangeRoot; }

    // How long a start waits for another workstation that is upgrading the
    // shared database before it gives up ([BaseDatos] EsperaBloqueo, seconds,
    // 1 to kMaxSharedLockWait). Throws Error with a message for the shop when
    // the file gives a value that is not such a number.
    static constexpr std::chrono::seconds kMaxSharedLockWait {86400};
    std::chrono::seconds sharedLockWait() const;

    // The configured data folder ([Carpetas] Datos), "" when none is set:
    // ProgramPaths::dataFolder gives the folder to use.
    const QString& dataFolderSetting() const { return m_dataFolder; }
    // The folder on another disk that also gets the day's copy ([Copias]
    // CarpetaExterna), "" when none is set.
    const QString& outsideCopyFolder() const { return m_outsideCopyFolder; }
    // The configured program type ([Programa] Tipo), "" when none is set.
    const QString& programTypeSetting() const { return m_programType; }

    // An unknown value counts as auto, with a warning in the log.
    Keyboard keyboard() const { return m_keyboard; }

    // The configured workstation name, "" when none is set.
    const QString& workstationNameOverride() const { return m_workstationName; }
    // The configured workstation name, or `hostName` when none is set.
    QString workstationName(const QString& hostName) const;

private:
    void read(const QString& path);
    void readKeyboard(const QString& value, const QString& path);

    QString m_dataSourcePasswordCode;
    QString m_sharedSourcePassword;
    QString m_smartScreenHelpAddress;
    QString m_antivirusHelpAddress;
    QString m_supportEmail;
    QString m_makerCity;
    QString m_makerPhone;
    QString m_makerWeb;
    QString m_kmoWebAddress;
    QString m_youtubeAddress;
    QString m_facebookAddress;
    QString m_linkedinAddress;
    QString m_googlePlusAddress;
    QString m_webSiteAddress;
    QString m_exchangeRoot;
    QString m_workstationName;
    QString m_dataFolder;
    QString m_outsideCopyFolder;
    QString m_programType;
    Keyboard m_keyboard = Keyboard::Auto;
    std::chrono::seconds m_sharedLockWait {120};
    QString m_sharedLockWaitError;
};
