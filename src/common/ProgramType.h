#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

struct ProgramTypeInfo;

// The program type: the trade edition the program was stamped as. It is
// parsed once, at the start, from the product name (or the --tipo option, or
// the installation settings' [Programa] Tipo) and carried as this value from
// then on. Its code ("PELUQUERIA", "KMO", ...) is what the database, the files
// and the launch tables hold: code() gives it. ProgramType.cpp holds the one
// table of what differs between types (info()).
class ProgramType
{
public:
    enum Kind : std::uint8_t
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
        // Codes the suite knows that have no behaviour of their own here.
        Restaurante,
        Copas,
        FastFood,
        Drogueria, // the perfumery code of the maker's earlier network edition
    };

    // PELUQUERIA, the default build's type, until the start reads the real one.
    constexpr ProgramType() = default;
    constexpr ProgramType(Kind kind)
        : m_kind(kind)
    { }

    // The type of a code; codes are compared exactly (case matters). None
    // for a code the suite does not know.
    static std::optional<ProgramType> fromCode(QStringView code);
    // The type of a code; an Error whose text names the code when the suite
    // does not know it.
    static ProgramType parse(const QString& code);
    // The message for a code the suite does not know.
    static QString unknownCodeText(const QString& code);
    // The type carried by the product name stamped into the executable (see
    // codeFromProductName); an Error when its code is unknown.
    static ProgramType fromProductName(const QString& productName);

    constexpr Kind kind() const { return m_kind; }
    // The suite's code: what the database, the files and the launch tables see.
    QString code() const;
    const ProgramTypeInfo& info() const;
    // The program's display title: an edition title for the KMO editions,
    // the code itself for every other type.
    QString editionTitle() const;

    friend constexpr bool operator==(ProgramType, ProgramType) = default;

private:
    Kind m_kind = Peluqueria;
};

// The program type code carried by the product name stamped into the
// executable: a name that starts with "_" loses every "_" ("_KMO_TALLA" gives
// "KMOTALLA"); any other is kept as it is.
QString codeFromProductName(const QString& productName);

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
// defaults are those of the types without behaviour of their own.
struct ProgramTypeInfo
{
    ProgramType::Kind type = ProgramType::Peluqueria;
    const char16_t* code = nullptr;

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

bool inUpgradeGroup(const ProgramTypeInfo& info, UpgradeGroup group);

// A text of the table; `fallback` where the table has none.
QString programTypeText(const char16_t* text, const QString& fallback = {});
