#include "menu/ui/FrmPrincipal.h"

#include "common/InstallationSettings.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/ColourScheme.h"
#include "components/Environment.h"
#include "components/FormAccess.h"
#include "components/FormFont.h"
#include "components/FormScaler.h"
#include "components/FormTranslator.h"
#include "components/NumeroTerminal.h"
#include "components/WidgetColourScheme.h"
#include "gui/Images.h"
#include "gui/PictureStrip.h"
#include "gui/ProgramExit.h"
#include "gui/StripLayout.h"
#include "gui/ZoomSquares.h"
#include "help/ui/SlidingHelp.h"
#include "menu/MenuPresentation.h"
#include "menu/MenuUtilities.h"
#include "menu/ui/MenuNotice.h"
#include "menu/ui/SlidingButtons.h"
#include "migration/ui/AvisoMigracion.h"
#include "ui_FrmPrincipal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {

// The pairs whose picture button slides when the pointer passes over the caption.
constexpr std::pair<const char16_t*, const char16_t*> kSlidingPairs[] = {
    {u"cmd_Acercade", u"lblAcercade"},
    {u"cmd_Agenda", u"lblAgenda"},
    {u"cmd_Aplicaciones", u"lblAplicaciones"},
    {u"cmd_Bonos", u"lblBonos"},
    {u"cmd_Caja", u"lblCaja"},
    {u"cmd_Comisiones", u"lblComisiones"},
    {u"cmd_Configuracion", u"lblConfiguracion"},
    {u"cmdHerramientasSpa", u"lblHerramientasSpa"},
    {u"cmd_Listados", u"lblListados"},
    {u"cmd_Mantenimiento", u"lblMantenimiento"},
    {u"cmd_MtoFacturas", u"lblMtoFacturas"},
    {u"cmd_NivelesAcceso", u"lblNivelesAcceso"},
    {u"cmd_Pagos", u"lblPagos"},
    {u"cmdPromociones", u"lblPromociones"},
    {u"cmd_Stock", u"lblStock"},
    {u"Command2", u"Command1"},
};

// The design pictures of the strips, drawn: label, text, colour.
struct DesignPicture
{
    const char16_t* imagen;
    const char16_t* texto;
    QRgb color;
};
constexpr DesignPicture kDesignPictures[] = {
    {u"Image7", u"Su centro, a punto cada día", 0x7aa6c2},
    {u"Image2", u"Agenda, caja y clientes en un solo lugar", 0xc29a7a},
    {u"ImgKMO1", u"Su punto de venta", 0x6f9f7f},
    {u"ImgKMO2", u"Stock y ventas al día", 0x8a7fb0},
    {u"ImgSUP1", u"Su supermercado", 0x5f9ea0},
    {u"ImgSUP2", u"Ofertas y promociones", 0xb07f5f},
    {u"imgPana1", u"Su panadería", 0xc8a062},
    {u"imgPana2", u"Pedidos y encargos", 0xa0785a},
    {u"ImgTALLACOLOR1", u"Tallas y colores", 0x9f6fa0},
    {u"ImgTALLACOLOR2", u"Su tienda de moda", 0x6f86a0},
    {u"ImgZAPATERIA1", u"Su zapatería", 0x8f7f6a},
};

// The link icons of frRedesSociales: theme icon and the letter of the drawn one.
struct Link
{
    const char16_t* icono;
    const char16_t* tema;
    const char16_t* letra;
};
constexpr Link kLinks[] = {
    {u"youtube", u"video-x-generic", u"Y"}, {u"facebook", u"system-users", u"f"},
    {u"linkedin", u"contact-new", u"in"},   {u"googlemas", u"list-add", u"G"},
    {u"web", u"web-browser", u"W"},
};

// The light-blue bar of the user label.
constexpr qint64 kUserBarColour = 0x00F7E7D9;

} // namespace

FrmPrincipal::FrmPrincipal(Environment& e)
    : MenuForm(e, Form::Principal)
    , m_ui(new Ui::frmPrincipal)
{
    m_ui->setupUi(this);

    // The size, font and colour squares.
    new ZoomSquares(
        e, *this, {m_ui->fr_Zoom1, m_ui->fr_Zoom2, m_ui->fr_Zoom3, m_ui->fr_Zoom4},
        [this, &e](double anchoActual, double altoActual) {
            Rescaling(e.estado.AnchoDestino, e.estado.AltoDestino, anchoActual, altoActual);
        },
        [this] { ColorearMe(); });
    paintBackground(*m_ui->fr_SeparacionH1, colourFromNumber(kUserBarColour));
    for (const Link& enlace : kLinks)
        preloadThemeIcon(QString::fromUtf16(enlace.tema), control<QLabel>(enlace.icono).size());
    for (const Link& enlace : kLinks) {
        auto& icono = control<QLabel>(enlace.icono);
        icono.setPixmap(
            themeIcon(QString::fromUtf16(enlace.tema), icono.size(), QString::fromUtf16(enlace.letra)));
        icono.installEventFilter(this);
    }
    m_ui->Label1_0->setText(e.ajustes.makerCity());
    m_ui->Label1_1->setText(e.ajustes.makerPhone());
    m_ui->Label1_2->setText(e.ajustes.makerWeb());

    m_buttons = new SlidingButtons(*this, [&e] { return e.estado.AnimacionesActivas; });
    for (const auto& [imagen, texto] : kSlidingPairs)
        m_buttons->add(control<QAbstractButton>(imagen), control<QAbstractButton>(texto));
    m_notices = new MenuNotice(*m_ui->Frame4);
    // The migration notice waits hidden below the bottom of Frame4.
    m_migration = new AvisoMigracion(e, m_ui->Frame4);
    m_migration->hide();
    m_migration->move(0, m_ui->Frame4->height());
    connect(m_migration, &AvisoMigracion::migrateInformation, this,
            [this] { acceptMigration(environment()); });
    connect(m_migration, &AvisoMigracion::remindLater, this, [this] { slideNotice(*m_migration, false); });

    connectButtons();
    connect(m_ui->Command3, &QAbstractButton::clicked, this,
            [this] { generateCaptions(environment(), *this); });
    m_ui->Label2->installEventFilter(this);

    // The load sequence.
    Components& c = e.componentes;
    c.traductor.Translate(e.conexion, *this);
    PantallaInicial();
    drawDesignPictures();
    Rescaling(e.estado.AnchoDestino, e.estado.AltoDestino, e.estado.AnchoReferencia, e.estado.AltoReferencia);
    ColorearMe();
    c.fuente.Apply(e.conexion, *this, e.estado.TipoLetra);
    m_help = new SlidingHelp(*this, *m_ui->cmdAyuda, *m_ui->fr_SeparacionH1,
                             HelpLayout::Principal(*m_ui->fr_SeparacionV, *m_ui->Frame4), e.platform);
    m_help->ColocarAyuda();
    // Earlier paint requests go through before the access rules are applied.
    QCoreApplication::processEvents();
    c.acceso.Apply(e.conexion, *this, e.estado.EmpleadoActual);
    MostrarMigracion();
}

void FrmPrincipal::MostrarMigracion()
{
    if (!m_migration->MostrarMigracion())
        return;
    // Left edge against the vertical separator, top at the bottom of Frame4.
    const QWidget& separador = *m_ui->fr_SeparacionV;
    const int left = m_ui->Frame4->mapFrom(this, QPoint(separador.x() + separador.width(), 0)).x();
    m_migration->move(std::max(0, left), m_ui->Frame4->height());
    m_migration->show();
    slideNotice(*m_migration, true);
}

FrmPrincipal::~FrmPrincipal() = default;

void FrmPrincipal::drawDesignPictures()
{
    for (const DesignPicture& diseno : kDesignPictures)
        setDrawnImage(control<QLabel>(diseno.imagen), QString::fromUtf16(diseno.texto), QColor(diseno.color));
    setDrawnImage(*m_ui->Image1, u"Quorvex"_s, QColor(0x3d6ea8));
}

void FrmPrincipal::PantallaInicial()
{
    Environment& e = environment();
    const QString& tipo = e.estado.TipoPrograma;
    prepareStrip();

    if (loadFlag(*m_ui->Bandera))
        m_ui->Frame9->move(m_ui->Frame9->x() - m_ui->Bandera->width(), m_ui->Frame9->y());

    setWindowTitle(titlePrincipal(tipo, e.platform.product.version()));

    for (QWidget* boton : {m_ui->Command14, m_ui->Command15, m_ui->Command16, m_ui->Command17})
        boton->hide();
    if (const auto subtitulo = typeSubtitle(tipo))
        m_ui->Label4->setText(*subtitulo);
    switch (clinicalHistoryForType(tipo)) {
    case MenuClinicalHistory::Record:
        m_ui->Command14->show();
        m_ui->Command15->show();
        break;
    case MenuClinicalHistory::Treatments:
        m_ui->Command16->show();
        m_ui->Command17->show();
        break;
    case MenuClinicalHistory::None:
        break;
    }
    if (programTypeInfo(tipo).kmoEdition) {
        m_ui->Label1_0->clear();
        m_ui->Label1_1->setText(e.ajustes.kmoWebAddress());
    }
    if (usesKmoScreen(tipo))
        PantallaKMO();

    m_ui->lblUser->setText(userTextPrincipal(NumeroTerminal(e.conexion, e.estado), e.estado.UsuarioActual));
    m_ui->lblNomEmpresa->setText(e.estado.NombreEmpresa);
    loadLogo(*m_ui->ImgEmpresa, *m_ui->Image1, e.estado.CarpetaFotos, e.estado.LogoEmpresa);
    m_ui->lblUltAct->setText(u"Ultima Actualizacion: "_s + e.estado.FechaActualizacion);
}

void FrmPrincipal::prepareStrip()
{
    const RunState& estado = environment().estado;
    Ui::frmPrincipal& ui = *m_ui;
    const StripLayout strip {ui.frIMG1,           ui.frIMG2,           ui.Image7,         ui.Image2,
                             ui.frImgKMO1,        ui.frImgKMO2,        ui.ImgKMO1,        ui.ImgKMO2,
                             ui.ImgSUP1,          ui.ImgSUP2,          ui.imgPana1,       ui.imgPana2,
                             ui.frImgTALLACOLOR1, ui.frImgTALLACOLOR2, ui.ImgTALLACOLOR1, ui.ImgTALLACOLOR2,
                             ui.ImgZAPATERIA1};
    const std::array<QFrame*, 2> marcos = strip.layOut(estado.TipoPrograma, estado.FotosCarrusel);
    m_strip = new PictureStrip(
        *this, {marcos[0], marcos[1]}, estado.FotosCarrusel,
        [strip, marcos](int marco) -> QLabel& { return strip.framePicture(marcos.at(marco)); });
    m_strip->holdWhilePointerOn({ui.Image2, ui.Image7});
}

void FrmPrincipal::PantallaKMO()
{
    Ui::frmPrincipal& ui = *m_ui;
    ui.Frame7->hide();
    MenuGridLayout rejilla;
    for (const char16_t* nombre : kGridButtonsKMO) {
        const QWidget& boton = control(nombre);
        rejilla.insert(QString::fromUtf16(nombre),
                       ButtonCell {pixelsToTwips(boton.x()), pixelsToTwips(boton.y()), !boton.isHidden()});
    }
    ::PantallaKMO(rejilla, environment().estado.TipoPrograma);
    for (auto it = rejilla.cbegin(); it != rejilla.cend(); ++it) {
        QWidget& boton = control(it.key());
        boton.move(twipsToPixels(it->Left), twipsToPixels(it->Top));
        boton.setVisible(it->Visible);
    }
    ui.Frame7->show();
}

void FrmPrincipal::Rescaling(double ancho, double alto, double anchoReferencia, double altoReferencia)
{
    Environment& e = environment();
    FormScaler& escalador = e.componentes.escalador;
    escalador.Rescale(e.conexion, *this, ancho, alto, anchoReferencia, altoReferencia);
    const double factor = escalador.HorizontalFactor();
    const double relacion = factor / m_factor;
    m_factor = factor;
    m_strip->rescale(relacion);
    m_buttons->Escalar(relacion);
    m_notices->Escalar(relacion);
    setIcons();
}

void FrmPrincipal::ColorearMe()
{
    Environment& e = environment();
    e.componentes.colores.Apply(*this, e.estado.EsquemaColor, e.conexion);
    if (auto* aviso = findChild<QWidget*>(u"frMigracion"_s)) {
        paintBackground(*aviso, colourFromNumber(0x000080FF));
        for (const QString& interior : {u"Frame5"_s, u"Frame20"_s}) {
            if (auto* marco = aviso->findChild<QWidget*>(interior))
                paintBackground(*marco, colourFromNumber(0x0080C0FF));
        }
    }
    paintBackground(*m_ui->frRedesSociales, colourFromNumber(0x00FFFFFF));
    colourIndicator();
}

void FrmPrincipal::slideNotice(QWidget& panel, bool mostrando)
{
    m_notices->slidePanel(panel, mostrando);
}

void FrmPrincipal::openLink(QObject* icono)
{
    const InstallationSettings& ajustes = environment().ajustes;
    const QString nombre = icono->objectName();
    QString direccion;
    if (nombre == u"youtube"_s)
        direccion = ajustes.youtubeAddress();
    else if (nombre == u"facebook"_s)
        direccion = ajustes.facebookAddress();
    else if (nombre == u"linkedin"_s)
        direccion = ajustes.linkedinAddress();
    else if (nombre == u"googlemas"_s)
        direccion = ajustes.googlePlusAddress();
    else
        direccion = ajustes.webSiteAddress();
    // A page that cannot be opened is not reported.
    environment().platform.shell.open(direccion);
}

bool FrmPrincipal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::MouseButtonRelease
        || static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton)
        return MenuForm::eventFilter(objeto, evento);
    if (objeto == m_ui->Label2)
        enableParallelCheck(environment());
    else if (objeto->parent() == m_ui->frRedesSociales)
        openLink(objeto);
    else
        return MenuForm::eventFilter(objeto, evento);
    return true;
}

QWidget* createFrmPrincipal(Environment& e)
{
    return new FrmPrincipal(e);
}
