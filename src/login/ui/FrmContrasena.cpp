#include "login/ui/FrmContrasena.h"

#include "common/InstallationSettings.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/ColourScheme.h"
#include "components/Environment.h"
#include "components/FormFont.h"
#include "components/FormScaler.h"
#include "gui/FormTimers.h"
#include "gui/Images.h"
#include "gui/PictureStrip.h"
#include "gui/StripLayout.h"
#include "gui/ZoomSquares.h"
#include "login/LoginScreen.h"
#include "ui_FrmContrasena.h"

using namespace Qt::StringLiterals;

FrmContrasena::FrmContrasena(Environment& e)
    : LoginForm(e, u"frmContraseña"_s)
    , m_ui(new Ui::FrmContrasena)
{
    m_ui->setupUi(this);
    setObjectName(u"frmContraseña"_s);
    // The panel's member name differs from its class; the control keeps its own name.
    m_ui->panelEmpleados->setObjectName(u"PanelEmpleados"_s);

    const InstallationSettings& settings = e.settings;
    m_ui->lblCiudad->setText(settings.makerCity());
    m_ui->lblTelefono->setText(settings.makerPhone());
    m_ui->lblWeb->setText(settings.makerWeb());

    // The size, font and colour squares.
    new ZoomSquares(
        e, *this, {m_ui->fr_Zoom1, m_ui->fr_Zoom2, m_ui->fr_Zoom3, m_ui->fr_Zoom4},
        [this](double currentWidth, double currentHeight) { Rescaling(currentWidth, currentHeight); },
        [this] { ColorearMe(); });

    link({m_ui->panelEmpleados, m_ui->fr_Empleados, m_ui->Frame5, m_ui->lblEmpInfo, m_ui->lblClave,
          m_ui->txtPW, m_ui->cmdAceptarEmp, m_ui->cmdAdministrador, m_ui->cmd_Salir, m_ui->cmd_Ayuda,
          m_ui->fr_SeparacionH1, m_ui->lblNomEmpresa, m_ui->Bandera},
         HelpLayout::Contrasena(*m_ui->fr_SeparacionV, *m_ui->Frame4));

    load();
}

FrmContrasena::~FrmContrasena() = default;

void FrmContrasena::setDesignPictures()
{
    struct Design
    {
        QLabel* image;
        const char16_t* text;
        QRgb background;
    };
    const Design designs[] = {
        {m_ui->Image1, u"Portalyx", 0x3A6EA5},
        {m_ui->Image7, u"Siempre a punto", 0x8C3B2E},
        {m_ui->Image2, u"Citas, caja y clientes", 0x7A3E65},
        {m_ui->ImgKMO1, u"Punto de venta", 0x2F5D8A},
        {m_ui->ImgKMO2, u"Ventas y existencias", 0x1F6B5C},
        {m_ui->ImgSUP1, u"Supermercado", 0x4F7A3A},
        {m_ui->ImgSUP2, u"Caja rápida", 0x2C6E80},
        {m_ui->imgPana1, u"Panadería", 0x8A5A2B},
        {m_ui->imgPana2, u"Pan del día", 0x9C6B30},
        {m_ui->ImgTALLACOLOR1, u"Tallas y colores", 0x6D5A9C},
        {m_ui->ImgTALLACOLOR2, u"Moda y complementos", 0xA04A5E},
        {m_ui->imgZapateria, u"Zapatería", 0x6E4B3A},
    };
    for (const Design& d : designs)
        setDrawnImage(*d.image, QString::fromUtf16(d.text), QColor::fromRgb(d.background));
}

StripLayout FrmContrasena::formStrip() const
{
    const Ui::FrmContrasena& ui = *m_ui;
    return {ui.frIMG1,         ui.frIMG2,      ui.Image7,           ui.Image2,           ui.frImgKMO1,
            ui.frImgKMO2,      ui.ImgKMO1,     ui.ImgKMO2,          ui.ImgSUP1,          ui.ImgSUP2,
            ui.imgPana1,       ui.imgPana2,    ui.frImgTALLACOLOR1, ui.frImgTALLACOLOR2, ui.ImgTALLACOLOR1,
            ui.ImgTALLACOLOR2, ui.imgZapateria};
}

void FrmContrasena::PantallaInicial()
{
    const RunState& state = m_e.state;
    const ProgramTypeInfo& type = state.TipoPrograma.info();
    Ui::FrmContrasena& ui = *m_ui;

    m_frames = formStrip().layOut(state.TipoPrograma, state.FotosCarrusel, m_e.pictures);
    QFrame* front = m_frames[0];
    QFrame* behind = m_frames[1];
    m_carouselFactor = 1.0;
    delete m_strip;
    m_strip = new PictureStrip(
        *this, {front, behind}, state.FotosCarrusel, m_e.pictures,
        [this](int frame) -> QLabel& { return formStrip().framePicture(m_frames.at(frame)); });
    PictureStrip* pictures = m_strip;
    timers().setOwnPause(
        m_strip->tmrImagenes(), [pictures] { pictures->pause(); }, [pictures] { pictures->resume(); });

    setFlag(ui.Frame9);
    setTitleAndCompany();

    const QString title = loginTypeTitle(state.TipoPrograma);
    if (!title.isEmpty())
        ui.Label12->setText(title);
    if (type.kmoEdition) {
        ui.lblTelefono->clear();
        ui.lblWeb->setText(m_e.settings.kmoWebAddress());
    }
    loadLogo(*ui.ImgEmpresa, *ui.Image1, state.CarpetaFotos, state.LogoEmpresa, m_e.pictures);
    setDesignPictures();
}

void FrmContrasena::applyFontOnLoad()
{
    m_e.components.font.Apply(m_e.conn, *this, m_e.state.TipoLetra);
}

void FrmContrasena::afterScaling(double factorHorizontal)
{
    // The scaler put the frames back at their design places: the strip goes on
    // from where it was, at the new scale.
    m_strip->rescale(factorHorizontal / m_carouselFactor);
    m_carouselFactor = factorHorizontal;
}

QWidget* createFrmContrasena(Environment& e)
{
    return new FrmContrasena(e);
}
