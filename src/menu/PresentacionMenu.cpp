#include "menu/PresentacionMenu.h"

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
constexpr Par kParBonos {u"cmd_Bonos", u"lblBonos"};
constexpr Par kParSms {u"Command2", u"Command1"};
constexpr Par kParComisiones {u"cmd_Comisiones", u"lblComisiones"};
constexpr Par kParPagos {u"cmd_Pagos", u"lblPagos"};
constexpr Par kParStock {u"cmd_Stock", u"lblStock"};
constexpr Par kParPromociones {u"cmdPromociones", u"lblPromociones"};
constexpr Par kParAcercade {u"cmd_Acercade", u"lblAcercade"};
constexpr Par kParNiveles {u"cmd_NivelesAcceso", u"lblNivelesAcceso"};
constexpr Par kParConfiguracion {u"cmd_Configuracion", u"lblConfiguracion"};

CeldaBoton& celda(RejillaMenu& rejilla, const char16_t* nombre)
{
    const auto it = rejilla.find(QString::fromUtf16(nombre));
    if (it == rejilla.end())
        throw Error(u"Falta el botón %1 en la rejilla del menú."_s.arg(QString::fromUtf16(nombre)));
    return *it;
}

void mostrar(RejillaMenu& rejilla, const Par& par, bool visible)
{
    celda(rejilla, par.imagen).Visible = visible;
    celda(rejilla, par.texto).Visible = visible;
}

// Both buttons of `par` take the top of the picture button of `origen`.
void tomarAltura(RejillaMenu& rejilla, const Par& par, const Par& origen)
{
    const double top = celda(rejilla, origen.imagen).Top;
    celda(rejilla, par.imagen).Top = top;
    celda(rejilla, par.texto).Top = top;
}

} // namespace

bool UsaPantallaKMO(const QString& tipo)
{
    return programTypeInfo(tipo).menuGrid != MenuGrid::Full;
}

void PantallaKMO(RejillaMenu& rejilla, const QString& tipo)
{
    mostrar(rejilla, kParBonos, false);
    mostrar(rejilla, kParComisiones, false);
    // Left column: debtors under stock, stock under where vouchers were,
    // promotions in the freed row, aligned with the debtors' pair.
    tomarAltura(rejilla, kParPagos, kParStock);
    tomarAltura(rejilla, kParStock, kParBonos);
    tomarAltura(rejilla, kParPromociones, kParSms);
    celda(rejilla, kParPromociones.imagen).Left = celda(rejilla, kParPagos.imagen).Left;
    celda(rejilla, kParPromociones.texto).Left = celda(rejilla, kParPagos.texto).Left;
    mostrar(rejilla, kParPromociones, true);
    // Right column: each entry moves one row up into the place commissions left.
    tomarAltura(rejilla, kParSms, kParAcercade);
    tomarAltura(rejilla, kParAcercade, kParNiveles);
    tomarAltura(rejilla, kParNiveles, kParConfiguracion);
    tomarAltura(rejilla, kParConfiguracion, kParComisiones);
    mostrar(rejilla, kParAgenda, true);
    mostrar(rejilla, kParSms, true);

    const MenuGrid variante = programTypeInfo(tipo).menuGrid;
    if (variante == MenuGrid::RetailWithoutAgendaOrSms) {
        mostrar(rejilla, kParAgenda, false);
        mostrar(rejilla, kParSms, false);
        tomarAltura(rejilla, kParPromociones, kParPagos);
        tomarAltura(rejilla, kParPagos, kParStock);
        tomarAltura(rejilla, kParStock, kParAgenda);
    } else if (variante == MenuGrid::RetailWithoutSms) {
        mostrar(rejilla, kParSms, false);
    }
}

std::optional<QString> SubtituloTipo(const QString& tipo)
{
    const char16_t* subtitulo = programTypeInfo(tipo).menuSubtitle;
    if (!subtitulo)
        return std::nullopt;
    return QString::fromUtf16(subtitulo);
}

HistoriaClinica HistoriaClinicaTipo(const QString& tipo)
{
    switch (programTypeInfo(tipo).clinicalHistory) {
    case ClinicalHistory::Record:
        return HistoriaClinica::Ficha;
    case ClinicalHistory::Treatments:
        return HistoriaClinica::Tratamientos;
    case ClinicalHistory::None:
        break;
    }
    return HistoriaClinica::Ninguna;
}

QString TextoUsuarioPrincipal(const QString& nombreTerminal, const QString& usuario)
{
    QString texto = u"Terminal: "_s + nombreTerminal;
    if (!usuario.isEmpty())
        texto += u" - Usuario: "_s + usuario;
    return texto;
}

QString TextoUsuarioKMO(const QString& textoDiseno, const QString& usuario)
{
    QString texto = textoDiseno;
    return texto.replace(u"XXX"_s, usuario.isEmpty() ? u"Director"_s : usuario);
}

QString VersionConPuntos(const ProductVersion& version)
{
    return u"%1.%2.%3"_s.arg(version.major).arg(version.minor).arg(version.revision);
}

QString TituloPrincipal(const QString& tipo, const ProductVersion& version)
{
    return TituloEdicion(tipo) + u" "_s + VersionConPuntos(version);
}

QString TituloPrincipalKMO(const QString& tipo, const QString& fechaActualizacion,
                           const ProductVersion& version)
{
    return TituloEdicion(tipo) + u" "_s + fechaActualizacion.right(4) + u" - "_s + VersionConPuntos(version);
}
