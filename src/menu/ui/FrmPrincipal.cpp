#include "menu/ui/FrmPrincipal.h"

#include "common/InstallationSettings.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/ColourScheme.h"
#include "components/Entorno.h"
#include "components/FormAccess.h"
#include "components/FormFont.h"
#include "components/FormScaler.h"
#include "components/FormTranslator.h"
#include "components/NumeroTerminal.h"
#include "components/WidgetColourScheme.h"
#include "gui/CuadrosZoom.h"
#include "gui/Imagenes.h"
#include "gui/PictureStrip.h"
#include "gui/Salida.h"
#include "gui/TiraImagenes.h"
#include "help/ui/AyudaDeslizante.h"
#include "menu/PresentacionMenu.h"
#include "menu/ui/AvisoMenu.h"
#include "menu/ui/BotonesDeslizantes.h"
#include "menu/Utilidades.h"
#include "migration/ui/AvisoMigracion.h"
#include "ui_FrmPrincipal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {

// The pairs whose picture button slides when the pointer passes over the caption.
constexpr std::pair<const char16_t*, const char16_t*> kParesDeslizantes[] = {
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
struct ImagenDiseno
{
    const char16_t* imagen;
    const char16_t* texto;
    QRgb color;
};
constexpr ImagenDiseno kImagenesDiseno[] = {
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
struct Enlace
{
    const char16_t* icono;
    const char16_t* tema;
    const char16_t* letra;
};
constexpr Enlace kEnlaces[] = {
    {u"youtube", u"video-x-generic", u"Y"}, {u"facebook", u"system-users", u"f"},
    {u"linkedin", u"contact-new", u"in"},   {u"googlemas", u"list-add", u"G"},
    {u"web", u"web-browser", u"W"},
};

// The light-blue bar of the user label.
constexpr qint64 kColorBarraUsuario = 0x00F7E7D9;

} // namespace

FrmPrincipal::FrmPrincipal(Entorno& e)
    : FormularioMenu(e, Formulario::Principal)
    , m_ui(new Ui::frmPrincipal)
{
    m_ui->setupUi(this);

    // The size, font and colour squares.
    new CuadrosZoom(
        e, *this, {m_ui->fr_Zoom1, m_ui->fr_Zoom2, m_ui->fr_Zoom3, m_ui->fr_Zoom4},
        [this, &e](double anchoActual, double altoActual) {
            Reescalar(e.estado.AnchoDestino, e.estado.AltoDestino, anchoActual, altoActual);
        },
        [this] { ColorearMe(); });
    PintarFondo(*m_ui->fr_SeparacionH1, colourFromNumber(kColorBarraUsuario));
    for (const Enlace& enlace : kEnlaces)
        AnticiparIconoTema(QString::fromUtf16(enlace.tema), control<QLabel>(enlace.icono).size());
    for (const Enlace& enlace : kEnlaces) {
        auto& icono = control<QLabel>(enlace.icono);
        icono.setPixmap(
            IconoTema(QString::fromUtf16(enlace.tema), icono.size(), QString::fromUtf16(enlace.letra)));
        icono.installEventFilter(this);
    }
    m_ui->Label1_0->setText(e.ajustes.makerCity());
    m_ui->Label1_1->setText(e.ajustes.makerPhone());
    m_ui->Label1_2->setText(e.ajustes.makerWeb());

    m_botones = new BotonesDeslizantes(*this, [&e] { return e.estado.AnimacionesActivas; });
    for (const auto& [imagen, texto] : kParesDeslizantes)
        m_botones->Anadir(control<QAbstractButton>(imagen), control<QAbstractButton>(texto));
    m_avisos = new AvisoMenu(*m_ui->Frame4);
    // The migration notice waits hidden below the bottom of Frame4.
    m_migracion = new AvisoMigracion(e, m_ui->Frame4);
    m_migracion->hide();
    m_migracion->move(0, m_ui->Frame4->height());
    connect(m_migracion, &AvisoMigracion::MigrarInformacion, this, [this] { AceptarMigracion(entorno()); });
    connect(m_migracion, &AvisoMigracion::RecordarMasTarde, this,
            [this] { DeslizarAviso(*m_migracion, false); });

    ConectarBotones();
    connect(m_ui->Command3, &QAbstractButton::clicked, this, [this] { GenerarCaptions(entorno(), *this); });
    m_ui->Label2->installEventFilter(this);

    // The load sequence.
    Componentes& c = e.componentes;
    c.traductor.Translate(e.conexion, *this);
    PantallaInicial();
    DibujarImagenesDiseno();
    Reescalar(e.estado.AnchoDestino, e.estado.AltoDestino, e.estado.AnchoReferencia, e.estado.AltoReferencia);
    ColorearMe();
    c.fuente.Apply(e.conexion, *this, e.estado.TipoLetra);
    m_ayuda
        = new AyudaDeslizante(*this, *m_ui->cmdAyuda, *m_ui->fr_SeparacionH1,
                              DisposicionAyuda::Principal(*m_ui->fr_SeparacionV, *m_ui->Frame4), e.platform);
    m_ayuda->ColocarAyuda();
    // Earlier paint requests go through before the access rules are applied.
    QCoreApplication::processEvents();
    c.acceso.Apply(e.conexion, *this, e.estado.EmpleadoActual);
    MostrarMigracion();
}

void FrmPrincipal::MostrarMigracion()
{
    if (!m_migracion->MostrarMigracion())
        return;
    // Left edge against the vertical separator, top at the bottom of Frame4.
    const QWidget& separador = *m_ui->fr_SeparacionV;
    const int left = m_ui->Frame4->mapFrom(this, QPoint(separador.x() + separador.width(), 0)).x();
    m_migracion->move(std::max(0, left), m_ui->Frame4->height());
    m_migracion->show();
    DeslizarAviso(*m_migracion, true);
}

FrmPrincipal::~FrmPrincipal() = default;

void FrmPrincipal::DibujarImagenesDiseno()
{
    for (const ImagenDiseno& diseno : kImagenesDiseno)
        PonerImagenDibujada(control<QLabel>(diseno.imagen), QString::fromUtf16(diseno.texto),
                            QColor(diseno.color));
    PonerImagenDibujada(*m_ui->Image1, u"Quorvex"_s, QColor(0x3d6ea8));
}

void FrmPrincipal::PantallaInicial()
{
    Entorno& e = entorno();
    const QString& tipo = e.estado.TipoPrograma;
    PrepararTira();

    if (CargarBandera(*m_ui->Bandera))
        m_ui->Frame9->move(m_ui->Frame9->x() - m_ui->Bandera->width(), m_ui->Frame9->y());

    setWindowTitle(TituloPrincipal(tipo, e.platform.product.version()));

    for (QWidget* boton : {m_ui->Command14, m_ui->Command15, m_ui->Command16, m_ui->Command17})
        boton->hide();
    if (const auto subtitulo = SubtituloTipo(tipo))
        m_ui->Label4->setText(*subtitulo);
    switch (HistoriaClinicaTipo(tipo)) {
    case HistoriaClinica::Ficha:
        m_ui->Command14->show();
        m_ui->Command15->show();
        break;
    case HistoriaClinica::Tratamientos:
        m_ui->Command16->show();
        m_ui->Command17->show();
        break;
    case HistoriaClinica::Ninguna:
        break;
    }
    if (programTypeInfo(tipo).kmoEdition) {
        m_ui->Label1_0->clear();
        m_ui->Label1_1->setText(e.ajustes.kmoWebAddress());
    }
    if (UsaPantallaKMO(tipo))
        PantallaKMO();

    m_ui->lblUser->setText(
        TextoUsuarioPrincipal(NumeroTerminal(e.conexion, e.estado), e.estado.UsuarioActual));
    m_ui->lblNomEmpresa->setText(e.estado.NombreEmpresa);
    CargarLogo(*m_ui->ImgEmpresa, *m_ui->Image1, e.estado.CarpetaFotos, e.estado.LogoEmpresa);
    m_ui->lblUltAct->setText(u"Ultima Actualizacion: "_s + e.estado.FechaActualizacion);
}

void FrmPrincipal::PrepararTira()
{
    const RunState& estado = entorno().estado;
    Ui::frmPrincipal& ui = *m_ui;
    const TiraImagenes tira {ui.frIMG1,           ui.frIMG2,           ui.Image7,         ui.Image2,
                             ui.frImgKMO1,        ui.frImgKMO2,        ui.ImgKMO1,        ui.ImgKMO2,
                             ui.ImgSUP1,          ui.ImgSUP2,          ui.imgPana1,       ui.imgPana2,
                             ui.frImgTALLACOLOR1, ui.frImgTALLACOLOR2, ui.ImgTALLACOLOR1, ui.ImgTALLACOLOR2,
                             ui.ImgZAPATERIA1};
    const std::array<QFrame*, 2> marcos = tira.Disponer(estado.TipoPrograma, estado.FotosCarrusel);
    m_tira = new PictureStrip(
        *this, {marcos[0], marcos[1]}, estado.FotosCarrusel,
        [tira, marcos](int marco) -> QLabel& { return tira.ImagenDelMarco(marcos.at(marco)); });
    m_tira->holdWhilePointerOn({ui.Image2, ui.Image7});
}

void FrmPrincipal::PantallaKMO()
{
    Ui::frmPrincipal& ui = *m_ui;
    ui.Frame7->hide();
    RejillaMenu rejilla;
    for (const char16_t* nombre : kBotonesRejillaKMO) {
        const QWidget& boton = control(nombre);
        rejilla.insert(QString::fromUtf16(nombre),
                       CeldaBoton {pixelsToTwips(boton.x()), pixelsToTwips(boton.y()), !boton.isHidden()});
    }
    ::PantallaKMO(rejilla, entorno().estado.TipoPrograma);
    for (auto it = rejilla.cbegin(); it != rejilla.cend(); ++it) {
        QWidget& boton = control(it.key());
        boton.move(twipsToPixels(it->Left), twipsToPixels(it->Top));
        boton.setVisible(it->Visible);
    }
    ui.Frame7->show();
}

void FrmPrincipal::Reescalar(double ancho, double alto, double anchoReferencia, double altoReferencia)
{
    Entorno& e = entorno();
    FormScaler& escalador = e.componentes.escalador;
    escalador.Rescale(e.conexion, *this, ancho, alto, anchoReferencia, altoReferencia);
    const double factor = escalador.HorizontalFactor();
    const double relacion = factor / m_factor;
    m_factor = factor;
    m_tira->rescale(relacion);
    m_botones->Escalar(relacion);
    m_avisos->Escalar(relacion);
    PonerIconos();
}

void FrmPrincipal::ColorearMe()
{
    Entorno& e = entorno();
    e.componentes.colores.Apply(*this, e.estado.EsquemaColor, e.conexion);
    if (auto* aviso = findChild<QWidget*>(u"frMigracion"_s)) {
        PintarFondo(*aviso, colourFromNumber(0x000080FF));
        for (const QString& interior : {u"Frame5"_s, u"Frame20"_s}) {
            if (auto* marco = aviso->findChild<QWidget*>(interior))
                PintarFondo(*marco, colourFromNumber(0x0080C0FF));
        }
    }
    PintarFondo(*m_ui->frRedesSociales, colourFromNumber(0x00FFFFFF));
    ColorearIndicador();
}

void FrmPrincipal::DeslizarAviso(QWidget& panel, bool mostrando)
{
    m_avisos->Deslizar(panel, mostrando);
}

void FrmPrincipal::AbrirEnlace(QObject* icono)
{
    const InstallationSettings& ajustes = entorno().ajustes;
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
    entorno().platform.shell.open(direccion);
}

bool FrmPrincipal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::MouseButtonRelease
        || static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton)
        return FormularioMenu::eventFilter(objeto, evento);
    if (objeto == m_ui->Label2)
        ActivarVerificacionParalela(entorno());
    else if (objeto->parent() == m_ui->frRedesSociales)
        AbrirEnlace(objeto);
    else
        return FormularioMenu::eventFilter(objeto, evento);
    return true;
}

QWidget* CrearFrmPrincipal(Entorno& e)
{
    return new FrmPrincipal(e);
}
