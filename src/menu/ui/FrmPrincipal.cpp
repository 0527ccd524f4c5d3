#include "menu/ui/FrmPrincipal.h"

#include "common/InstallationSettings.h"
#include "common/LogCategories.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/ActionGuard.h"
#include "components/ColourScheme.h"
#include "components/Environment.h"
#include "components/FormAccess.h"
#include "components/FormFont.h"
#include "components/FormScaler.h"
#include "components/FormTranslator.h"
#include "components/NumeroTerminal.h"
#include "components/WidgetColourScheme.h"
#include "gui/FormTimers.h"
#include "gui/IconCache.h"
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
    const char16_t* image;
    const char16_t* text;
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
    const char16_t* icon;
    const char16_t* theme;
    const char16_t* letter;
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
        [this, &e](double currentWidth, double currentHeight) {
            Rescaling(e.state.AnchoDestino, e.state.AltoDestino, currentWidth, currentHeight);
        },
        [this] { ColorearMe(); });
    paintBackground(*m_ui->fr_SeparacionH1, colourFromNumber(kUserBarColour));
    for (const Link& link : kLinks)
        e.icons.preload(QString::fromUtf16(link.theme), control<QLabel>(link.icon).size());
    for (const Link& link : kLinks) {
        auto& icon = control<QLabel>(link.icon);
        icon.setPixmap(
            e.icons.icon(QString::fromUtf16(link.theme), icon.size(), QString::fromUtf16(link.letter)));
        icon.installEventFilter(this);
    }
    m_ui->Label1_0->setText(e.settings.makerCity());
    m_ui->Label1_1->setText(e.settings.makerPhone());
    m_ui->Label1_2->setText(e.settings.makerWeb());

    m_buttons = new SlidingButtons(*this, [&e] { return e.state.AnimacionesActivas; });
    for (const auto& [image, text] : kSlidingPairs)
        m_buttons->add(control<QAbstractButton>(image), control<QAbstractButton>(text));
    m_notices = new MenuNotice(*m_ui->Frame4);
    // The migration notice waits hidden below the bottom of Frame4.
    m_migration = new AvisoMigracion(e, m_ui->Frame4);
    m_migration->hide();
    m_migration->move(0, m_ui->Frame4->height());
    connect(m_migration, &AvisoMigracion::migrateInformation, this,
            guarded(e.messages, lcMenu, [this] { acceptMigration(environment()); }));
    connect(m_migration, &AvisoMigracion::remindLater, this, [this] { slideNotice(*m_migration, false); });

    connectButtons();
    connect(m_ui->Command3, &QAbstractButton::clicked, this,
            guarded(e.messages, lcMenu, [this] { generateCaptions(environment(), *this); }));
    m_ui->Label2->installEventFilter(this);

    // The load sequence.
    Components& c = e.components;
    c.translator.Translate(e.conn, *this);
    PantallaInicial();
    drawDesignPictures();
    Rescaling(e.state.AnchoDestino, e.state.AltoDestino, e.state.AnchoReferencia, e.state.AltoReferencia);
    ColorearMe();
    c.font.Apply(e.conn, *this, e.state.TipoLetra);
    m_help = new SlidingHelp(*this, *m_ui->cmdAyuda, *m_ui->fr_SeparacionH1,
                             HelpLayout::Principal(*m_ui->fr_SeparacionV, *m_ui->Frame4), e.platform);
    m_help->ColocarAyuda();
    // Earlier paint requests go through before the access rules are applied.
    QCoreApplication::processEvents();
    c.access.Apply(e.conn, *this, e.state.EmpleadoActual);
    MostrarMigracion();
}

void FrmPrincipal::MostrarMigracion()
{
    if (!m_migration->MostrarMigracion())
        return;
    // Left edge against the vertical separator, top at the bottom of Frame4.
    const QWidget& separator = *m_ui->fr_SeparacionV;
    const int left = m_ui->Frame4->mapFrom(this, QPoint(separator.x() + separator.width(), 0)).x();
    m_migration->move(std::max(0, left), m_ui->Frame4->height());
    m_migration->show();
    slideNotice(*m_migration, true);
}

FrmPrincipal::~FrmPrincipal() = default;

void FrmPrincipal::drawDesignPictures()
{
    for (const DesignPicture& design : kDesignPictures)
        setDrawnImage(control<QLabel>(design.image), QString::fromUtf16(design.text), QColor(design.color));
    setDrawnImage(*m_ui->Image1, u"Quorvex"_s, QColor(0x3d6ea8));
}

void FrmPrincipal::PantallaInicial()
{
    Environment& e = environment();
    const ProgramType type = e.state.TipoPrograma;
    prepareStrip();

    if (loadFlag(*m_ui->Bandera))
        m_ui->Frame9->move(m_ui->Frame9->x() - m_ui->Bandera->width(), m_ui->Frame9->y());

    setWindowTitle(titlePrincipal(type, e.platform.product.version()));

    for (QWidget* button : {m_ui->Command14, m_ui->Command15, m_ui->Command16, m_ui->Command17})
        button->hide();
    if (const auto subtitle = typeSubtitle(type))
        m_ui->Label4->setText(*subtitle);
    switch (clinicalHistoryForType(type)) {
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
    if (type.info().kmoEdition) {
        m_ui->Label1_0->clear();
        m_ui->Label1_1->setText(e.settings.kmoWebAddress());
    }
    if (usesKmoScreen(type))
        PantallaKMO();

    m_ui->lblUser->setText(userTextPrincipal(NumeroTerminal(e.conn, e.state), e.state.UsuarioActual));
    m_ui->lblNomEmpresa->setText(e.state.NombreEmpresa);
    loadLogo(*m_ui->ImgEmpresa, *m_ui->Image1, e.state.CarpetaFotos, e.state.LogoEmpresa, e.pictures);
    m_ui->lblUltAct->setText(u"Ultima Actualizacion: "_s + e.state.FechaActualizacion);
}

void FrmPrincipal::prepareStrip()
{
    const RunState& state = environment().state;
    Ui::frmPrincipal& ui = *m_ui;
    const StripLayout strip {ui.frIMG1,           ui.frIMG2,           ui.Image7,         ui.Image2,
                             ui.frImgKMO1,        ui.frImgKMO2,        ui.ImgKMO1,        ui.ImgKMO2,
                             ui.ImgSUP1,          ui.ImgSUP2,          ui.imgPana1,       ui.imgPana2,
                             ui.frImgTALLACOLOR1, ui.frImgTALLACOLOR2, ui.ImgTALLACOLOR1, ui.ImgTALLACOLOR2,
                             ui.ImgZAPATERIA1};
    PictureReader& reader = environment().pictures;
    const std::array<QFrame*, 2> frames = strip.layOut(state.TipoPrograma, state.FotosCarrusel, reader);
    m_strip = new PictureStrip(
        *this, {frames[0], frames[1]}, state.FotosCarrusel, reader,
        [strip, frames](int frame) -> QLabel& { return strip.framePicture(frames.at(frame)); });
    m_strip->holdWhilePointerOn({ui.Image2, ui.Image7});
    PictureStrip* pictures = m_strip;
    timers().setOwnPause(
        m_strip->tmrImagenes(), [pictures] { pictures->pause(); }, [pictures] { pictures->resume(); });
}

void FrmPrincipal::PantallaKMO()
{
    Ui::frmPrincipal& ui = *m_ui;
    ui.Frame7->hide();
    MenuGridLayout grid;
    for (const char16_t* name : kGridButtonsKMO) {
        const QWidget& button = control(name);
        grid.insert(QString::fromUtf16(name),
                    ButtonCell {pixelsToTwips(button.x()), pixelsToTwips(button.y()), !button.isHidden()});
    }
    ::PantallaKMO(grid, environment().state.TipoPrograma);
    for (auto it = grid.cbegin(); it != grid.cend(); ++it) {
        QWidget& button = control(it.key());
        button.move(twipsToPixels(it->Left), twipsToPixels(it->Top));
        button.setVisible(it->Visible);
    }
    ui.Frame7->show();
}

void FrmPrincipal::Rescaling(double width, double height, double referenceWidth, double referenceHeight)
{
    Environment& e = environment();
    FormScaler& scaler = e.components.scaler;
    scaler.Rescale(e.conn, *this, width, height, referenceWidth, referenceHeight);
    const double factor = scaler.HorizontalFactor();
    const double relation = factor / m_factor;
    m_factor = factor;
    m_strip->rescale(relation);
    m_buttons->Escalar(relation);
    m_notices->Escalar(relation);
    setIcons();
}

void FrmPrincipal::ColorearMe()
{
    Environment& e = environment();
    e.components.colours.Apply(*this, e.state.EsquemaColor, e.conn);
    if (auto* notice = findChild<QWidget*>(u"frMigracion"_s)) {
        paintBackground(*notice, colourFromNumber(0x000080FF));
        for (const QString& interior : {u"Frame5"_s, u"Frame20"_s}) {
            if (auto* frame = notice->findChild<QWidget*>(interior))
                paintBackground(*frame, colourFromNumber(0x0080C0FF));
        }
    }
    paintBackground(*m_ui->frRedesSociales, colourFromNumber(0x00FFFFFF));
    colourIndicator();
}

void FrmPrincipal::slideNotice(QWidget& panel, bool showing)
{
    m_notices->slidePanel(panel, showing);
}

void FrmPrincipal::openLink(QObject* icon)
{
    const InstallationSettings& settings = environment().settings;
    const QString name = icon->objectName();
    QString direction;
    if (name == u"youtube"_s)
        direction = settings.youtubeAddress();
    else if (name == u"facebook"_s)
        direction = settings.facebookAddress();
    else if (name == u"linkedin"_s)
        direction = settings.linkedinAddress();
    else if (name == u"googlemas"_s)
        direction = settings.googlePlusAddress();
    else
        direction = settings.webSiteAddress();
    // A page that cannot be opened is not reported.
    environment().platform.shell.open(direction);
}

bool FrmPrincipal::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease
        || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return MenuForm::eventFilter(object, event);
    if (object == m_ui->Label2)
        runAction(environment().messages, lcMenu, ActionSource::User,
                  [this] { enableParallelCheck(environment()); });
    else if (object->parent() == m_ui->frRedesSociales)
        runAction(environment().messages, lcMenu, ActionSource::User, [this, object] { openLink(object); });
    else
        return MenuForm::eventFilter(object, event);
    return true;
}

QWidget* createFrmPrincipal(Environment& e)
{
    return new FrmPrincipal(e);
}
