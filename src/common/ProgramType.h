#pragma once

#include <QString>

#include <cstdint>

// The program type: the trade edition the program was stamped as. Its code
// ("PELUQUERIA", "KMO", ...) is what the database, the files and the settings
// hold; in memory the program keeps the code (RunState::TipoPrograma) and
// asks programTypeInfo() for everything that depends on it. ProgramType.cpp
// holds the one table of those differences.
enum class ProgramType
{
    Peluqueria,
    Estetica,
    Spa,
    Clinicas,
    Kmo,
    Perfumeria,
    TallaColor,
    Zapateria,
    Supermercado,
    Panaderia,
    KmoTallaColor,
    KmoPeluqueria,
    Other, // a code the table does not know
    OtherKmo, // a code the table does not know that contains "KMO"
};

// The program type code carried by the product name stamped into the
// executable: a name that starts with "_" loses every "_" ("_KMO_TALLA" gives
// "KMOTALLA"); any other is kept as it is.
QString typeFromProductName(const QString& productName);

// The type of a code; codes are compared exactly (case matters).
ProgramType programTypeFromCode(const QString& code);
// The code of a known type; empty for Other and OtherKmo.
QString programTypeCode(ProgramType type);

// The pair of frames that carries the picture strip of the full login and menu.
enum class StripFrames
{
    Photos, // frIMG1 / frIMG2: the shop's photos over the design pictures
    Retail, // frImgKMO1 / frImgKMO2
    SizesColours, // frImgTALLACOLOR1 / frImgTALLACOLOR2
};

// The pictures shown inside that pair.
enum class StripPictures
{
    Standard, // the pair's own pictures
    Supermarket, // ImgSUP1 / ImgSUP2 in the retail pair
    Bakery, // imgPana1 / imgPana2 in the retail pair
    ShoeShop, // the shoe-shop picture in place of the first sizes-and-colours one
};

// The clinical history entry of the full menu.
enum class ClinicalHistory
{
    None,
    Record, // Command14 / Command15 "Historia Clinica"
    Treatments, // Command16 / Command17 "Historias clinicas  /  Tratamientos"
};

// The layout of the full menu's entry grid.
enum class MenuGrid
{
    Full, // the design's grid
    Retail, // compacted: no vouchers, no commissions, promotions shown
    RetailWithoutSms, // as Retail, without the SMS entry
    RetailWithoutAgendaOrSms, // as Retail, without the appointment book and the SMS entry
};

// Where the "Cambiar Empleado" attribute of the till goes.
enum class ChangeEmployeeAttribute
{
    None,
    RetailTill, // frmCaja "Caja KMO"
    SalonTill, // FrmPrincipalCaja "Caja"
};

// Groups of program types that select schema upgrade steps; a type belongs to
// any number of them.
enum class UpgradeGroup : std::uint8_t
{
    Retail = 1 << 0, // KMO, PERFUMERIA, TALLACOLOR, SUPERMERCADO, PANADERIA
    RetailWithoutSizes = 1 << 1, // KMO, PERFUMERIA, SUPERMERCADO, PANADERIA
    SizesColours = 1 << 2, // TALLACOLOR
    SizesAndShoes = 1 << 3, // TALLACOLOR, ZAPATERIA
    KmoForms = 1 << 4, // KMO
    Salon = 1 << 5, // ESTETICA, PELUQUERIA, CLINICAS
    VoucherPayment = 1 << 6, // TALLACOLOR, ZAPATERIA, SUPERMERCADO, PERFUMERIA, KMO
};

// Everything that differs between program types. Texts are the program's
// own; a null text means "none" or, where said, "the code itself". The
// defaults are those of a type the table does not know.
struct ProgramTypeInfo
{
    ProgramType type = ProgramType::Other;
    const char16_t* code = nullptr; // null for Other and OtherKmo

    // Start-up and settings.
    std::int16_t newTerminalColour = 0; // colour scheme of a new terminal; 0 = none
    const char16_t* shortcutLabel = nullptr; // the desktop shortcut's label; null = none
    const char16_t* editionTitle = nullptr; // window captions of the menus; null = the code

    // Forms.
    const char16_t* loginTitle = nullptr; // under the login's logo; null = the design caption
    const char16_t* loginWindowName = nullptr; // in the login's window title; null = the code
    const char16_t* menuSubtitle = nullptr; // the full menu's Label4; null = the design text
    StripFrames stripFrames = StripFrames::Photos;
    StripPictures stripPictures = StripPictures::Standard;
    ClinicalHistory clinicalHistory = ClinicalHistory::None;
    MenuGrid menuGrid = MenuGrid::Full;
    bool reducedMenuAfterLogin = false; // frmPrincipalKMO after a login, frmContraseñaKMO from it
    bool reducedMenuWithoutPassword = false; // frmPrincipalKMO when no password is asked
    // The point-of-sale edition: frmAvisoConexionKMO, the maker's KMO web
    // address in place of the phone, "Generico" in the updates consent, and
    // the attribute rows of its own forms (frmPrincipalKMO, ...).
    bool kmoEdition = false;
    // The suffix of the forms of its own that the attribute rows name
    // ("frmPrincipal" + "KMO"); null = the full program's forms.
    const char16_t* ownFormsSuffix = nullptr;

    // Modules of the menu.
    const char16_t* tillModule = u"modCobroSalon.exe";
    bool shopAgenda = false; // modCitasTienda.exe "Agenda General" in place of modCitas.exe

    // Upkeep.
    bool receiptSlip = false; // prints the "boleta" where the country is Chile or Peru
    ChangeEmployeeAttribute changeEmployee = ChangeEmployeeAttribute::None;
    bool tillReturnsOnCommand10 = false; // the till's "Modificaciones" button is Command10
    bool hidesServiceAttributes = false; // services, vouchers and appointments are not administered
    bool hidesSmsAndInternalUse = false; // nor SMS and internal-use stock movements
    std::uint8_t upgradeGroups = 0; // UpgradeGroup bits

    // Migration from the previous programs.
    const char16_t* previousProgramType = nullptr; // in the previous program's opciones; null = the code
    bool migratesFromGestion = false; // the clinics' previous program
    bool migratesPacks = false; // counts the service packs ("Familias")
};

const ProgramTypeInfo& programTypeInfo(ProgramType type);
// Shorthand for programTypeInfo(programTypeFromCode(code)).
const ProgramTypeInfo& programTypeInfo(const QString& code);

bool inUpgradeGroup(const ProgramTypeInfo& info, UpgradeGroup group);

// A text of the table; `fallback` where the table has none.
QString programTypeText(const char16_t* text, const QString& fallback = {});

// The program's display title: an edition title for the KMO editions, the
// code itself for every other type.
QString TituloEdicion(const QString& tipoPrograma);
