#include "common/ProgramType.h"

#include "common/Error.h"

#include <QStringList>

#include <array>

namespace {

constexpr std::uint8_t groups(std::initializer_list<UpgradeGroup> list)
{
    std::uint8_t bits = 0;
    for (UpgradeGroup group : list)
        bits |= std::uint8_t(group);
    return bits;
}

using G = UpgradeGroup;

// The one table of what differs between program types. A new type is a new
// row here (and a new enumerator); the rest of the program asks this table.
// Every row has its code: a code outside the table is no program type.
constexpr std::array<ProgramTypeInfo, 16> kTypes {{
    {
        .type = ProgramType::Peluqueria,
        .code = u"PELUQUERIA",
        .newTerminalColour = 1,
        .shortcutLabel = u"Peluqueria ",
        .loginTitle = u"Gestion de Peluquerias",
        .menuSubtitle = u"Gestion de Peluquerias",
        .receiptSlip = true,
        .changeEmployee = ChangeEmployeeAttribute::SalonTill,
        .upgradeGroups = groups({G::Salon}),
    },
    {
        .type = ProgramType::Estetica,
        .code = u"ESTETICA",
        .newTerminalColour = 2,
        .shortcutLabel = u"Estetica ",
        .loginTitle = u"Gestion de centros de Estetica",
        .menuSubtitle = u"Gestion de centros de Estetica",
        .clinicalHistory = ClinicalHistory::Record,
        .receiptSlip = true,
        .changeEmployee = ChangeEmployeeAttribute::SalonTill,
        .upgradeGroups = groups({G::Salon}),
        .migratesPacks = true,
    },
    {
        .type = ProgramType::Spa,
        .code = u"SPA",
        .newTerminalColour = 3,
        .shortcutLabel = u"Spa ",
        .loginTitle = u"Gestion de centros de SPA",
        .menuSubtitle = u"Gestion de centros de SPA",
        .clinicalHistory = ClinicalHistory::Record,
        .tillModule = u"modCobroSpa.exe",
        .changeEmployee = ChangeEmployeeAttribute::SalonTill,
        .migratesPacks = true,
    },
    {
        .type = ProgramType::Clinicas,
        .code = u"CLINICAS",
        .newTerminalColour = 4,
        .shortcutLabel = u"Clinicas de Estetica",
        .loginTitle = u"Gestion de Clinicas de Estetica",
        .loginWindowName = u"Clinicas de Estetica",
        .menuSubtitle = u"Gestion de Clinicas de Estetica",
        .clinicalHistory = ClinicalHistory::Treatments,
        .receiptSlip = true,
        .changeEmployee = ChangeEmployeeAttribute::SalonTill,
        .upgradeGroups = groups({G::Salon}),
        .previousProgramType = u"ESTETICA",
        .migratesFromGestion = true,
    },
    {
        .type = ProgramType::Kmo,
        .code = u"KMO",
        .newTerminalColour = 3,
        .shortcutLabel = u"KMO ",
        .editionTitle = u"KMO Punto de Venta",
        .loginTitle = u"KMO - Punto de Venta",
        .menuSubtitle = u"KMO - Punto de Venta",
        .stripFrames = StripFrames::Retail,
        .menuGrid = MenuGrid::Retail,
        .reducedMenuAfterLogin = true,
        .reducedMenuWithoutPassword = true,
        .kmoEdition = true,
        .ownFormsSuffix = u"KMO",
        .tillModule = u"modCobroKmo.exe",
        .shopAgenda = true,
        .changeEmployee = ChangeEmployeeAttribute::RetailTill,
        .hidesServiceAttributes = true,
        .upgradeGroups = groups({G::Retail, G::RetailWithoutSizes, G::KmoForms, G::VoucherPayment}),
    },
    {
        .type = ProgramType::Perfumeria,
        .code = u"PERFUMERIA",
        .newTerminalColour = 3,
        .shortcutLabel = u"Perfumeria ",
        .loginTitle = u"KMO - Perfumeria - Drogueria",
        .menuSubtitle = u"KMO - Perfumería - Droguería",
        .stripFrames = StripFrames::Retail,
        .menuGrid = MenuGrid::Retail,
        .tillModule = u"modCobroKmo.exe",
        .shopAgenda = true,
        .changeEmployee = ChangeEmployeeAttribute::RetailTill,
        .hidesServiceAttributes = true,
        .upgradeGroups = groups({G::Retail, G::RetailWithoutSizes, G::VoucherPayment}),
        .previousProgramType = u"DROGUERIA",
    },
    {
        .type = ProgramType::TallaColor,
        .code = u"TALLACOLOR",
        .newTerminalColour = 3,
        .shortcutLabel = u"Tallas y Colores ",
        .loginTitle = u"Tallas y Colores - KMO",
        .loginWindowName = u"Tallas y Colores - KMO",
        .menuSubtitle = u"Tallas y Colores",
        .stripFrames = StripFrames::SizesColours,
        .menuGrid = MenuGrid::Retail,
        .tillModule = u"modCobroModa.exe",
        .shopAgenda = true,
        .changeEmployee = ChangeEmployeeAttribute::RetailTill,
        .tillReturnsOnCommand10 = true,
        .upgradeGroups = groups({G::Retail, G::SizesColours, G::SizesAndShoes, G::VoucherPayment}),
    },
    {
        .type = ProgramType::Zapateria,
        .code = u"ZAPATERIA",
        .loginTitle = u"Zapaterias - KMO",
        .menuSubtitle = u"Zapaterias - KMO",
        .stripFrames = StripFrames::SizesColours,
        .stripPictures = StripPictures::ShoeShop,
        .menuGrid = MenuGrid::RetailWithoutSms,
        .tillModule = u"modCobroModa.exe",
        .shopAgenda = true,
        .changeEmployee = ChangeEmployeeAttribute::RetailTill,
        .upgradeGroups = groups({G::SizesAndShoes, G::VoucherPayment}),
    },
    {
        .type = ProgramType::Supermercado,
        .code = u"SUPERMERCADO",
        .newTerminalColour = 1,
        .shortcutLabel = u"Supermercado ",
        .loginTitle = u"SUPERMERCADO - KMO",
        .menuSubtitle = u"SUPERMERCADO - KMO",
        .stripFrames = StripFrames::Retail,
        .stripPictures = StripPictures::Supermarket,
        .menuGrid = MenuGrid::RetailWithoutAgendaOrSms,
        .tillModule = u"modCobroKmo.exe",
        .changeEmployee = ChangeEmployeeAttribute::RetailTill,
        .hidesServiceAttributes = true,
        .hidesSmsAndInternalUse = true,
        .upgradeGroups = groups({G::Retail, G::RetailWithoutSizes, G::VoucherPayment}),
    },
    {
        .type = ProgramType::Panaderia,
        .code = u"PANADERIA",
        .newTerminalColour = 2,
        .shortcutLabel = u"Panaderia ",
        .loginTitle = u"Panaderias - KMO",
        .menuSubtitle = u"Panaderias - KMO",
        .stripFrames = StripFrames::Retail,
        .stripPictures = StripPictures::Bakery,
        .menuGrid = MenuGrid::RetailWithoutSms,
        .tillModule = u"modCobroKmo.exe",
        .shopAgenda = true,
        .changeEmployee = ChangeEmployeeAttribute::RetailTill,
        .hidesServiceAttributes = true,
        .upgradeGroups = groups({G::Retail, G::RetailWithoutSizes}),
    },
    {
        .type = ProgramType::KmoTallaColor,
        .code = u"KMOTALLACOLOR",
        .editionTitle = u"KMO Tallas y Colores",
        .reducedMenuWithoutPassword = true,
    },
    {
        .type = ProgramType::KmoPeluqueria,
        .code = u"KMOPELUQUERIA",
        .editionTitle = u"KMO Peluquería",
        .reducedMenuWithoutPassword = true,
    },
    {.type = ProgramType::Restaurante, .code = u"RESTAURANTE"},
    {.type = ProgramType::Copas, .code = u"COPAS"},
    {.type = ProgramType::FastFood, .code = u"FASTFOOD"},
    {.type = ProgramType::Drogueria, .code = u"DROGUERIA"},
}};

// The table is in the order of the enumeration, so a type is its index.
constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        if (std::size_t(kTypes[i].type) != i)
            return false;
    }
    return true;
}
static_assert(inEnumOrder());
static_assert(std::size_t(ProgramType::Drogueria) + 1 == kTypes.size());

} // namespace

QString codeFromProductName(const QString& productName)
{
    if (productName.startsWith(u'_')) {
        QString type = productName;
        return type.remove(u'_');
    }
    return productName;
}

std::optional<ProgramType> ProgramType::fromCode(QStringView code)
{
    for (const ProgramTypeInfo& info : kTypes) {
        if (code == QStringView(info.code))
            return ProgramType(info.type);
    }
    return std::nullopt;
}

ProgramType ProgramType::parse(const QString& code)
{
    if (const std::optional<ProgramType> type = fromCode(code))
        return *type;
    throw Error(unknownCodeText(code));
}

QString ProgramType::unknownCodeText(const QString& code)
{
    QStringList known;
    for (const ProgramTypeInfo& info : kTypes)
        known << QString::fromUtf16(info.code);
    return QStringLiteral("El tipo de programa «%1» no existe. Los tipos son: %2.")
        .arg(code, known.join(QStringLiteral(", ")));
}

ProgramType ProgramType::fromProductName(const QString& productName)
{
    return parse(codeFromProductName(productName));
}

QString ProgramType::code() const
{
    return QString::fromUtf16(info().code);
}

const ProgramTypeInfo& ProgramType::info() const
{
    return kTypes[std::size_t(m_kind)];
}

QString ProgramType::editionTitle() const
{
    return programTypeText(info().editionTitle, code());
}

bool inUpgradeGroup(const ProgramTypeInfo& info, UpgradeGroup group)
{
    return (info.upgradeGroups & std::uint8_t(group)) != 0;
}

QString programTypeText(const char16_t* text, const QString& fallback)
{
    return text ? QString::fromUtf16(text) : fallback;
}
