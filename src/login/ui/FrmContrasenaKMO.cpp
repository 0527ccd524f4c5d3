#include "login/ui/FrmContrasenaKMO.h"

#include "components/WidgetColourScheme.h"
#include "ui_FrmContrasenaKMO.h"

using namespace Qt::StringLiterals;

namespace {

// The header and the footer keep a dark band under every scheme; the texts on
// them take the light colour of the middle area (colourOwn).
constexpr QRgb kPasswordBandColour = 0x1F3F66;

} // namespace

FrmContrasenaKMO::FrmContrasenaKMO(Environment& e)
    : LoginForm(e, u"frmContraseñaKMO"_s)
    , m_ui(new Ui::FrmContrasenaKMO)
{
    m_ui->setupUi(this);
    setObjectName(u"frmContraseñaKMO"_s);
    // The panel's member name differs from its class; the control keeps its own name.
    m_ui->panelEmpleados->setObjectName(u"PanelEmpleados"_s);

    for (QFrame* band : {m_ui->fr_SeparacionH1, m_ui->fr_SeparacionH2}) {
        band->setProperty(WidgetColourScheme::kKeepColours, true);
        QPalette palette = band->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(kPasswordBandColour));
        band->setPalette(palette);
        band->setAutoFillBackground(true);
    }

    link({m_ui->panelEmpleados, m_ui->fr_Empleados, m_ui->Frame5, m_ui->lblEmpInfo, m_ui->lblClave,
          m_ui->txtPW, m_ui->cmdAceptarEmp, m_ui->cmdAdministrador, m_ui->cmd_Salir, m_ui->cmd_Ayuda,
          m_ui->fr_SeparacionH1, m_ui->lblNomEmpresa, m_ui->Bandera},
         HelpLayout::ContrasenaKMO(*m_ui->fr_Empleados));
    load();
}

FrmContrasenaKMO::~FrmContrasenaKMO() = default;

void FrmContrasenaKMO::PantallaInicial()
{
    setFlag(nullptr);
    setTitleAndCompany();
}

void FrmContrasenaKMO::colourOwn()
{
    const QColor background = m_ui->Frame1->palette().color(QPalette::Window);
    for (QLabel* label : {m_ui->lblNomEmpresa, m_ui->Label7, m_ui->Label8}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, background);
        label->setPalette(palette);
    }
}

QWidget* createFrmContrasenaKMO(Environment& e)
{
    return new FrmContrasenaKMO(e);
}
