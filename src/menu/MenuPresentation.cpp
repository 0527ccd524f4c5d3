#include "menu/MenuPresentation.h"

#include "common/Error.h"
#include "common/ProgramType.h"

using namespace Qt::StringLiterals;

namespace {

// A pair of the grid: picture button and caption button. (kPar* names keep
// them apart from the menu entries when sources are built together.)
struct Par
{
    const char16_t* image;
    const char16_t* text;
};

constexpr Par kParAgenda {u"cmd_Agenda", u"lblAgenda"};
constexpr Par kVouchersPair {u"cmd_Bonos", u"lblBonos"};
constexpr Par kParSms {u"Command2", u"Command1"};
constexpr Par kCommissionsPair {u"cmd_Comisiones", u"lblComisiones"};
constexpr Par kPaymentsPair {u"cmd_Pagos", u"lblPagos"};
constexpr Par kParStock {u"cmd_Stock", u"lblStock"};
constexpr Par kPromotionsPair {u"cmdPromociones", u"lblPromociones"};
constexpr Par kAboutPair {u"cmd_Acercade", u"lblAcercade"};
constexpr Par kLevelsPair {u"cmd_NivelesAcceso", u"lblNivelesAcceso"};
constexpr Par kConfigurationPair {u"cmd_Configuracion", u"lblConfiguracion"};

ButtonCell& cell(MenuGridLayout& grid, const char16_t* name)
{
    const auto it = grid.find(QString::fromUtf16(name));
    if (it == grid.end())
        throw Error(u"Falta el botón %1 en la rejilla del menú."_s.arg(QString::fromUtf16(name)));
    return *it;
}

void show(MenuGridLayout& grid, const Par& par, bool visible)
{
    cell(grid, par.image).Visible = visible;
    cell(grid, par.text).Visible = visible;
}

// Both buttons of `par` take the top of the picture button of `source`.
void takeHeight(MenuGridLayout& grid, const Par& par, const Par& source)
{
    const double top = cell(grid, source.image).Top;
    cell(grid, par.image).Top = top;
    cell(grid, par.text).Top = top;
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
    takeHeight(grid, kPaymentsPair, kParStock);
    takeHeight(grid, kParStock, kVouchersPair);
    takeHeight(grid, kPromotionsPair, kParSms);
    cell(grid, kPromotionsPair.image).Left = cell(grid, kPaymentsPair.image).Left;
    cell(grid, kPromotionsPair.text).Left = cell(grid, kPaymentsPair.text).Left;
    show(grid, kPromotionsPair, true);
    // Right column: each entry moves one row up into the place commissions left.
    takeHeight(grid, kParSms, kAboutPair);
    takeHeight(grid, kAboutPair, kLevelsPair);
    takeHeight(grid, kLevelsPair, kConfigurationPair);
    takeHeight(grid, kConfigurationPair, kCommissionsPair);
    show(grid, kParAgenda, true);
    show(grid, kParSms, true);

    const MenuGrid variant = type.info().menuGrid;
    if (variant == MenuGrid::RetailWithoutAgendaOrSms) {
        show(grid, kParAgenda, false);
        show(grid, kParSms, false);
        takeHeight(grid, kPromotionsPair, kPaymentsPair);
        takeHeight(grid, kPaymentsPair, kParStock);
        takeHeight(grid, kParStock, kParAgenda);
    } else if (variant == MenuGrid::RetailWithoutSms) {
        show(grid, kParSms, false);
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
