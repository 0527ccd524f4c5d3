#include "menu/MenuPresentation.h"

#include "common/Error.h"
#include "common/ProgramType.h"

using namespace Qt::StringLiterals;

namespace {

// A pair of the grid: picture button and caption button. (kPar* names keep
// them apart from the menu entries when sources are built together.)
struct Par
{
    const char16_t* imagen;
    const char16_t* texto;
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

ButtonCell& celda(MenuGridLayout& rejilla, const char16_t* nombre)
{
    const auto it = rejilla.find(QString::fromUtf16(nombre));
    if (it == rejilla.end())
        throw Error(u"Falta el botón %1 en la rejilla del menú."_s.arg(QString::fromUtf16(nombre)));
    return *it;
}

void mostrar(MenuGridLayout& rejilla, const Par& par, bool visible)
{
    celda(rejilla, par.imagen).Visible = visible;
    celda(rejilla, par.texto).Visible = visible;
}

// Both buttons of `par` take the top of the picture button of `origen`.
void tomarAltura(MenuGridLayout& rejilla, const Par& par, const Par& origen)
{
    const double top = celda(rejilla, origen.imagen).Top;
    celda(rejilla, par.imagen).Top = top;
    celda(rejilla, par.texto).Top = top;
}

} // namespace

bool usesKmoScreen(const QString& tipo)
{
    return programTypeInfo(tipo).menuGrid != MenuGrid::Full;
}

void PantallaKMO(MenuGridLayout& rejilla, const QString& tipo)
{
    mostrar(rejilla, kVouchersPair, false);
    mostrar(rejilla, kCommissionsPair, false);
    // Left column: debtors under stock, stock under where vouchers were,
    // promotions in the freed row, aligned with the debtors' pair.
    tomarAltura(rejilla, kPaymentsPair, kParStock);
    tomarAltura(rejilla, kParStock, kVouchersPair);
    tomarAltura(rejilla, kPromotionsPair, kParSms);
    celda(rejilla, kPromotionsPair.imagen).Left = celda(rejilla, kPaymentsPair.imagen).Left;
    celda(rejilla, kPromotionsPair.texto).Left = celda(rejilla, kPaymentsPair.texto).Left;
    mostrar(rejilla, kPromotionsPair, true);
    // Right column: each entry moves one row up into the place commissions left.
    tomarAltura(rejilla, kParSms, kAboutPair);
    tomarAltura(rejilla, kAboutPair, kLevelsPair);
    tomarAltura(rejilla, kLevelsPair, kConfigurationPair);
    tomarAltura(rejilla, kConfigurationPair, kCommissionsPair);
    mostrar(rejilla, kParAgenda, true);
    mostrar(rejilla, kParSms, true);

    const MenuGrid variante = programTypeInfo(tipo).menuGrid;
    if (variante == MenuGrid::RetailWithoutAgendaOrSms) {
        mostrar(rejilla, kParAgenda, false);
        mostrar(rejilla, kParSms, false);
        tomarAltura(rejilla, kPromotionsPair, kPaymentsPair);
        tomarAltura(rejilla, kPaymentsPair, kParStock);
        tomarAltura(rejilla, kParStock, kParAgenda);
    } else if (variante == MenuGrid::RetailWithoutSms) {
        mostrar(rejilla, kParSms, false);
    }
}

std::optional<QString> typeSubtitle(const QString& tipo)
{
    const char16_t* subtitulo = programTypeInfo(tipo).menuSubtitle;
    if (!subtitulo)
        return std::nullopt;
    return QString::fromUtf16(subtitulo);
}

MenuClinicalHistory clinicalHistoryForType(const QString& tipo)
{
    switch (programTypeInfo(tipo).clinicalHistory) {
    case ClinicalHistory::Record:
        return MenuClinicalHistory::Record;
    case ClinicalHistory::Treatments:
        return MenuClinicalHistory::Treatments;
    case ClinicalHistory::None:
        break;
    }
    return MenuClinicalHistory::None;
}

QString userTextPrincipal(const QString& nombreTerminal, const QString& usuario)
{
    QString texto = u"Terminal: "_s + nombreTerminal;
    if (!usuario.isEmpty())
        texto += u" - Usuario: "_s + usuario;
    return texto;
}

QString userTextKMO(const QString& textoDiseno, const QString& usuario)
{
    QString texto = textoDiseno;
    return texto.replace(u"XXX"_s, usuario.isEmpty() ? u"Director"_s : usuario);
}

QString dottedVersion(const ProductVersion& version)
{
    return u"%1.%2.%3"_s.arg(version.major).arg(version.minor).arg(version.revision);
}

QString titlePrincipal(const QString& tipo, const ProductVersion& version)
{
    return TituloEdicion(tipo) + u" "_s + dottedVersion(version);
}

QString titlePrincipalKMO(const QString& tipo, const QString& fechaActualizacion,
                          const ProductVersion& version)
{
    return TituloEdicion(tipo) + u" "_s + fechaActualizacion.right(4) + u" - "_s + dottedVersion(version);
}
