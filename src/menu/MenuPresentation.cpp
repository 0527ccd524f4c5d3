#include "menu/MenuPresentation.h"

#include "common/Error.h"
#include "common/ProgramType.h"

using namespace Qt::StringLiterals;

namespace {

// A pair of the grid: picture button and caption button. (The *Pair names keep
// them apart from the menu entries when sources are built together.)
struct GridPair
{
    const char16_t* image;
    const char16_t* text;
};

constexpr GridPair kAgendaPair {u"cmd_Agenda", u"lblAgenda"};
constexpr GridPair kVouchersPair {u"cmd_Bonos", u"lblBonos"};
constexpr GridPair kSmsPair {u"Command2", u"Command1"};
constexpr GridPair kCommissionsPair {u"cmd_Comisiones", u"lblComisiones"};
constexpr GridPair kPaymentsPair {u"cmd_Pagos", u"lblPagos"};
constexpr GridPair kStockPair {u"cmd_Stock", u"lblStock"};
constexpr GridPair kPromotionsPair {u"cmdPromociones", u"lblPromociones"};
constexpr GridPair kAboutPair {u"cmd_Acercade", u"lblAcercade"};
constexpr GridPair kLevelsPair {u"cmd_NivelesAcceso", u"lblNivelesAcceso"};
constexpr GridPair kConfigurationPair {u"cmd_Configuracion", u"lblConfiguracion"};

ButtonCell& cell(MenuGridLayout& grid, const char16_t* name)
{
    const auto it = grid.find(QString::fromUtf16(name));
    if (it == grid.end())
        throw Error(u"Falta el botón %1 en la rejilla del menú."_s.arg(QString::fromUtf16(name)));
    return *it;
}

void show(MenuGridLayout& grid, const GridPair& pair, bool visible)
{
    cell(grid, pair.image).Visible = visible;
    cell(grid, pair.text).Visible = visible;
}

// Both buttons of `pair` take the top of the picture button of `source`.
void takeHeight(MenuGridLayout& grid, const GridPair& pair, const GridPair& source)
{
    const double top = cell(grid, source.image).Top;
    cell(grid, pair.image).Top = top;
    cell(grid, pair.text).Top = top;
}

} // namespace

bool usesKmoScreen(ProgramType type)
{
    return type.info().menuGrid != MenuGrid::Full;
}

void PantallaKMO(MenuGridLayout& grid, ProgramType type)
{
    show(grid, kVouchersPair, false);
    show(grid, kCommissionsPair, false);
    // Left column: debtors under stock, stock under where vouchers were,
    // promotions in the freed row, aligned with the debtors' pair.
    takeHeight(grid, kPaymentsPair, kStockPair);
    takeHeight(grid, kStockPair, kVouchersPair);
    takeHeight(grid, kPromotionsPair, kSmsPair);
    cell(grid, kPromotionsPair.image).Left = cell(grid, kPaymentsPair.image).Left;
    cell(grid, kPromotionsPair.text).Left = cell(grid, kPaymentsPair.text).Left;
    show(grid, kPromotionsPair, true);
    // Right column: each entry moves one row up into the place commissions left.
    takeHeight(grid, kSmsPair, kAboutPair);
    takeHeight(grid, kAboutPair, kLevelsPair);
    takeHeight(grid, kLevelsPair, kConfigurationPair);
    takeHeight(grid, kConfigurationPair, kCommissionsPair);
    show(grid, kAgendaPair, true);
    show(grid, kSmsPair, true);

    const MenuGrid variant = type.info().menuGrid;
    if (variant == MenuGrid::RetailWithoutAgendaOrSms) {
        show(grid, kAgendaPair, false);
        show(grid, kSmsPair, false);
        takeHeight(grid, kPromotionsPair, kPaymentsPair);
        takeHeight(grid, kPaymentsPair, kStockPair);
        takeHeight(grid, kStockPair, kAgendaPair);
    } else if (variant == MenuGrid::RetailWithoutSms) {
        show(grid, kSmsPair, false);
    }
}

std::optional<QString> typeSubtitle(ProgramType type)
{
    const char16_t* subtitle = type.info().menuSubtitle;
    if (!subtitle)
        return std::nullopt;
    return QString::fromUtf16(subtitle);
}

MenuClinicalHistory clinicalHistoryForType(ProgramType type)
{
    switch (type.info().clinicalHistory) {
    case ClinicalHistory::Record:
        return MenuClinicalHistory::Record;
    case ClinicalHistory::Treatments:
        return MenuClinicalHistory::Treatments;
    case ClinicalHistory::None:
        break;
    }
    return MenuClinicalHistory::None;
}

QString userTextPrincipal(const QString& terminalName, const QString& user)
{
    QString text = u"Terminal: "_s + terminalName;
    if (!user.isEmpty())
        text += u" - Usuario: "_s + user;
    return text;
}

QString userTextKMO(const QString& designText, const QString& user)
{
    QString text = designText;
    return text.replace(u"XXX"_s, user.isEmpty() ? u"Director"_s : user);
}

QString dottedVersion(const ProductVersion& version)
{
    return u"%1.%2.%3"_s.arg(version.major).arg(version.minor).arg(version.revision);
}

QString titlePrincipal(ProgramType type, const ProductVersion& version)
{
    return type.editionTitle() + u" "_s + dottedVersion(version);
}

QString titlePrincipalKMO(ProgramType type, const QString& fechaActualizacion, const ProductVersion& version)
{
    return type.editionTitle() + u" "_s + fechaActualizacion.right(4) + u" - "_s + dottedVersion(version);
}
