#include "login/ui/FrmContrasena.h"

#include "common/InstallationSettings.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/ColourScheme.h"
#include "components/Entorno.h"
#include "components/FormFont.h"
#include "components/FormScaler.h"
#include "gui/CuadrosZoom.h"
#include "gui/Imagenes.h"
#include "login/PantallaLogin.h"
#include "ui_FrmContrasena.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr double kTwips = kTwipsPerPixel;

} // namespace

FrmContrasena::FrmContrasena(Entorno& e)
    : FormularioLogin(e, u"frmContraseña"_s)
    , m_ui(new Ui::FrmContrasena)
    , m_tmrImagenes(new QTimer(this))
    , m_espera(*m_tmrImagenes)
{
    m_ui->setupUi(this);
    setObjectName(u"frmContraseña"_s);
    // The panel's member name differs from its class; the control keeps its own name.
    m_ui->panelEmpleados->setObjectName(u"PanelEmpleados"_s);

    const InstallationSettings& ajustes = e.ajustes;
    m_ui->lblCiudad->setText(ajustes.makerCity());
    m_ui->lblTelefono->setText(ajustes.makerPhone());
    m_ui->lblWeb->setText(ajustes.makerWeb());

    // The size, font and colour squares.
    new CuadrosZoom(
        e, *this, {m_ui->fr_Zoom1, m_ui->fr_Zoom2, m_ui->fr_Zoom3, m_ui->fr_Zoom4},
        [this](double anchoActual, double altoActual) { Reescalar(anchoActual, altoActual); },
        [this] { ColorearMe(); });

    Enlazar({m_ui->panelEmpleados, m_ui->fr_Empleados, m_ui->Frame5, m_ui->lblEmpInfo, m_ui->lblClave,
             m_ui->txtPW, m_ui->cmdAceptarEmp, m_ui->cmdAdministrador, m_ui->cmd_Salir, m_ui->cmd_Ayuda,
             m_ui->fr_SeparacionH1, m_ui->lblNomEmpresa, m_ui->Bandera},
            DisposicionAyuda::Contrasena(*m_ui->fr_SeparacionV, *m_ui->Frame4));

    m_tmrImagenes->setObjectName(u"tmrImagenes"_s);
    connect(m_tmrImagenes, &QTimer::timeout, this, &FrmContrasena::AlVencerImagenes);

    Cargar();
    ProgramarEsperaImagenes();
    m_tmrImagenes->start();
}

FrmContrasena::~FrmContrasena() = default;

void FrmContrasena::PonerImagenesDiseno()
{
    struct Diseno
    {
        QLabel* imagen;
        const char16_t* texto;
        QRgb fondo;
    };
    const Diseno disenos[] = {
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
    for (const Diseno& d : disenos)
        PonerImagenDibujada(*d.imagen, QString::fromUtf16(d.texto), QColor::fromRgb(d.fondo));
}

void FrmContrasena::PantallaInicial()
{
    const RunState& estado = m_e.estado;
    const ProgramTypeInfo& tipo = programTypeInfo(estado.TipoPrograma);
    Ui::FrmContrasena& ui = *m_ui;

    // The shop's photos over the design pictures: photo 2 in front, photo 1 behind.
    const QStringList& fotos = estado.FotosCarrusel;
    const int numeroFotos = int(fotos.size());
    if (numeroFotos > 1) {
        PonerFoto(*ui.Image2, fotos.at(Carrusel::FotoInicial(1, numeroFotos) - 1));
        PonerFoto(*ui.Image7, fotos.at(Carrusel::FotoInicial(0, numeroFotos) - 1));
    }

    ui.frIMG1->move(0, ui.frIMG1->y());
    ui.frIMG2->move(ui.frIMG1->x() + ui.frIMG1->width(), ui.frIMG1->y());
    ui.frImgKMO1->hide();
    ui.frImgKMO2->hide();
    QFrame* delante = ui.frIMG1;
    QFrame* detras = ui.frIMG2;

    // The retail types (and, before its own pair takes over, the shoe shop).
    if (tipo.stripFrames == StripFrames::Retail || tipo.stripPictures == StripPictures::ShoeShop) {
        ui.ImgKMO1->move(0, ui.ImgKMO1->y());
        ui.ImgKMO2->move(0, ui.ImgKMO2->y());
        ui.frIMG1->hide();
        ui.frIMG2->hide();
        ui.frImgKMO1->move(ui.frIMG1->pos());
        ui.frImgKMO2->move(ui.frImgKMO1->x() + ui.frImgKMO1->width(), ui.frIMG1->y());
        for (QLabel* imagen : {ui.ImgSUP1, ui.ImgSUP2, ui.imgPana1, ui.imgPana2})
            imagen->hide();
        ui.ImgKMO1->show();
        ui.ImgKMO2->show();
        ui.frImgKMO1->show();
        ui.frImgKMO2->show();
        delante = ui.frImgKMO1;
        detras = ui.frImgKMO2;
    }
    if (tipo.stripFrames == StripFrames::SizesColours) {
        ui.ImgTALLACOLOR1->move(0, ui.ImgTALLACOLOR1->y());
        ui.ImgTALLACOLOR2->move(0, ui.ImgTALLACOLOR2->y());
        ui.frIMG1->hide();
        ui.frIMG2->hide();
        ui.frImgTALLACOLOR1->move(ui.frIMG1->pos());
        ui.frImgTALLACOLOR2->move(ui.frImgTALLACOLOR1->x() + ui.frImgTALLACOLOR1->width(), ui.frIMG1->y());
        ui.frImgTALLACOLOR1->show();
        ui.frImgTALLACOLOR2->show();
        ui.frImgKMO1->hide();
        ui.frImgKMO2->hide();
        delante = ui.frImgTALLACOLOR1;
        detras = ui.frImgTALLACOLOR2;
        if (tipo.stripPictures == StripPictures::ShoeShop) {
            // The shoe-shop picture replaces the first sizes-and-colours one.
            ui.imgZapateria->move(0, 0);
            ui.imgZapateria->show();
            ui.ImgTALLACOLOR1->hide();
        }
    }
    if (tipo.stripPictures == StripPictures::Supermarket) {
        ui.ImgSUP1->move(0, 0);
        ui.ImgSUP2->move(0, 0);
        ui.ImgSUP1->show();
        ui.ImgSUP2->show();
        for (QLabel* imagen : {ui.ImgKMO1, ui.ImgKMO2, ui.imgPana1, ui.imgPana2})
            imagen->hide();
    }
    if (tipo.stripPictures == StripPictures::Bakery) {
        for (QLabel* imagen : {ui.imgPana1, ui.imgPana2, ui.ImgSUP1, ui.ImgSUP2})
            imagen->move(0, 0);
        for (QLabel* imagen : {ui.ImgSUP1, ui.ImgSUP2, ui.ImgKMO1, ui.ImgKMO2})
            imagen->hide();
        ui.imgPana1->show();
        ui.imgPana2->show();
    }

    m_marcos = {delante, detras};
    m_factorCarrusel = 1.0;
    m_carrusel.emplace(Carrusel::Marco {delante->x() * kTwips, delante->width() * kTwips},
                       Carrusel::Marco {detras->x() * kTwips, detras->width() * kTwips}, numeroFotos);

    PonerBandera(ui.Frame9);
    PonerTituloYEmpresa();

    const QString titulo = TituloTipoLogin(estado.TipoPrograma);
    if (!titulo.isEmpty())
        ui.Label12->setText(titulo);
    if (tipo.kmoEdition) {
        ui.lblTelefono->clear();
        ui.lblWeb->setText(m_e.ajustes.kmoWebAddress());
    }
    CargarLogo(*ui.ImgEmpresa, *ui.Image1, estado.CarpetaFotos, estado.LogoEmpresa);
    PonerImagenesDiseno();
}

void FrmContrasena::AplicarFuenteAlCargar()
{
    m_e.componentes.fuente.Apply(m_e.conexion, *this, m_e.estado.TipoLetra);
}

void FrmContrasena::tmrImagenes_Timer()
{
    AplicarPaso(m_carrusel->Tick());
}

void FrmContrasena::AlVencerImagenes()
{
    m_carrusel->ContarPausa(m_espera.TicksPrevios());
    tmrImagenes_Timer();
    ProgramarEsperaImagenes();
}

void FrmContrasena::ProgramarEsperaImagenes()
{
    m_espera.Esperar(m_carrusel->TicksHastaMover());
}

void FrmContrasena::CambiarPanel()
{
    AplicarPaso(m_carrusel->CambiarPanel());
    // The pause starts again: the timer's wait is counted from now.
    if (m_tmrImagenes->isActive()) {
        ProgramarEsperaImagenes();
        m_tmrImagenes->start();
    }
}

void FrmContrasena::AplicarPaso(const Carrusel::Paso& paso)
{
    if (paso.movido || paso.cambio)
        ColocarMarcos();
    if (paso.foto > 0) {
        QLabel* imagen = m_marcos.at(paso.marcoFoto) == m_ui->frIMG2 ? m_ui->Image2 : m_ui->Image7;
        PonerFoto(*imagen, m_e.estado.FotosCarrusel.at(paso.foto - 1));
    }
}

void FrmContrasena::ColocarMarcos()
{
    for (int i = 0; i < 2; ++i)
        m_marcos.at(i)->move(qRound(m_carrusel->marco(i).left / kTwips), m_marcos.at(i)->y());
}

void FrmContrasena::TrasEscalar(double factorHorizontal)
{
    // The scaler put the frames back at their design places: the strip goes on
    // from where it was, at the new scale.
    m_carrusel->Escalar(factorHorizontal / m_factorCarrusel);
    m_factorCarrusel = factorHorizontal;
    for (int i = 0; i < 2; ++i)
        m_carrusel->FijarAncho(i, m_marcos.at(i)->width() * kTwips);
    ColocarMarcos();
}

QWidget* CrearFrmContrasena(Entorno& e)
{
    return new FrmContrasena(e);
}
