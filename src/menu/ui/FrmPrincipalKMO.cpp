#include "menu/ui/FrmPrincipalKMO.h"

#include "common/IgnoreFailure.h"
#include "common/LogCategories.h"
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
    Components& c = e.components;
    c.translator.Translate(e.conn, *this);
    c.scaler.Rescale(e.conn, *this, e.state.AnchoDestino, e.state.AltoDestino, e.state.AnchoReferencia,
                     e.state.AltoReferencia);
    setIcons();
    PantallaInicial();
    ColorearMe();
    m_help = new SlidingHelp(*this, *m_ui->cmdAyuda, *m_ui->fr_SeparacionH1,
                             HelpLayout::PrincipalKMO(*m_ui->Frame1), e.platform);
    m_help->ColocarAyuda();
    QCoreApplication::processEvents();
    // This menu shows with the access state its buttons already have.
    ignoreFailure(lcMenu(), "Los permisos del empleado no se aplican al menú",
                  [&] { c.access.Apply(e.conn, *this, e.state.EmpleadoActual); });
}

FrmPrincipalKMO::~FrmPrincipalKMO() = default;

void FrmPrincipalKMO::PantallaInicial()
{
    Environment& e = environment();
    const RunState& state = e.state;
    loadFlag(*m_ui->Bandera);
    const QString title
        = titlePrincipalKMO(state.TipoPrograma, state.FechaActualizacion, e.platform.product.version());
    setWindowTitle(title);
    m_ui->lblNomPrograma->setText(title);
    m_ui->lblNomProgramaAux->setText(state.TipoPrograma.editionTitle());
    m_ui->lblUser->setText(userTextKMO(m_ui->lblUser->text(), state.UsuarioActual));
    m_ui->lblNomEmpresa->setText(state.NombreEmpresa);
}

void FrmPrincipalKMO::ColorearMe()
{
    Environment& e = environment();
    e.components.colours.Apply(*this, e.state.EsquemaColor, e.conn);
    const QColor panel = m_ui->Frame2->palette().color(m_ui->Frame2->backgroundRole());
    for (QWidget* label : {m_ui->lblNomEmpresa, m_ui->lblNomPrograma, m_ui->lblUser}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, panel);
        label->setPalette(palette);
    }
    colourIndicator();
}

QWidget* createFrmPrincipalKMO(Environment& e)
{
    return new FrmPrincipalKMO(e);
}
