#include "menu/ui/FrmPrincipalKMO.h"

#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/ColourScheme.h"
#include "components/Environment.h"
#include "components/FormAccess.h"
#include "components/FormScaler.h"
#include "components/FormTranslator.h"
#include "help/ui/SlidingHelp.h"
#include "menu/MenuPresentation.h"
#include "ui_FrmPrincipalKMO.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// The header and bottom bands keep a blue of their own: the header's labels
// take the colour of the middle panel, which is light in every scheme.
constexpr qint64 kBandColour = 0x008A5C2B;

} // namespace

FrmPrincipalKMO::FrmPrincipalKMO(Environment& e)
    : MenuForm(e, Form::PrincipalKMO)
    , m_ui(new Ui::frmPrincipalKMO)
{
    m_ui->setupUi(this);
    paintBackground(*m_ui->fr_SeparacionH1, colourFromNumber(kBandColour));
    paintBackground(*m_ui->fr_SeparacionH2, colourFromNumber(kBandColour));
    connectButtons();

    // The load sequence.
    Components& c = e.componentes;
    c.traductor.Translate(e.conexion, *this);
    c.escalador.Rescale(e.conexion, *this, e.estado.AnchoDestino, e.estado.AltoDestino,
                        e.estado.AnchoReferencia, e.estado.AltoReferencia);
    setIcons();
    PantallaInicial();
    ColorearMe();
    m_help = new SlidingHelp(*this, *m_ui->cmdAyuda, *m_ui->fr_SeparacionH1,
                             HelpLayout::PrincipalKMO(*m_ui->Frame1), e.platform);
    m_help->ColocarAyuda();
    QCoreApplication::processEvents();
    try {
        c.acceso.Apply(e.conexion, *this, e.estado.EmpleadoActual);
    } catch (const std::exception&) {
        // This menu shows with the access state its buttons already have.
    }
}

FrmPrincipalKMO::~FrmPrincipalKMO() = default;

void FrmPrincipalKMO::PantallaInicial()
{
    Environment& e = environment();
    const RunState& estado = e.estado;
    loadFlag(*m_ui->Bandera);
    const QString titulo
        = titlePrincipalKMO(estado.TipoPrograma, estado.FechaActualizacion, e.platform.product.version());
    setWindowTitle(titulo);
    m_ui->lblNomPrograma->setText(titulo);
    m_ui->lblNomProgramaAux->setText(TituloEdicion(estado.TipoPrograma));
    m_ui->lblUser->setText(userTextKMO(m_ui->lblUser->text(), estado.UsuarioActual));
    m_ui->lblNomEmpresa->setText(estado.NombreEmpresa);
}

void FrmPrincipalKMO::ColorearMe()
{
    Environment& e = environment();
    e.componentes.colores.Apply(*this, e.estado.EsquemaColor, e.conexion);
    const QColor panel = m_ui->Frame2->palette().color(m_ui->Frame2->backgroundRole());
    for (QWidget* etiqueta : {m_ui->lblNomEmpresa, m_ui->lblNomPrograma, m_ui->lblUser}) {
        QPalette paleta = etiqueta->palette();
        paleta.setColor(QPalette::WindowText, panel);
        etiqueta->setPalette(paleta);
    }
    colourIndicator();
}

QWidget* createFrmPrincipalKMO(Environment& e)
{
    return new FrmPrincipalKMO(e);
}
