#include "login/ui/FormularioLogin.h"

#include "common/Formularios.h"
#include "common/ProgramPaths.h"
#include "common/RunState.h"
#include "components/ColourScheme.h"
#include "components/Entorno.h"
#include "components/FormScaler.h"
#include "components/FormTranslator.h"
#include "components/ModuleLauncher.h"
#include "gui/Imagenes.h"
#include "gui/Salida.h"
#include "login/ColoresEmpleados.h"
#include "login/Empleados.h"
#include "login/PantallaLogin.h"
#include "login/ui/PanelEmpleados.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

using namespace Qt::StringLiterals;

FormularioLogin::FormularioLogin(Entorno& e, const QString& nombreFormulario)
    : QWidget(nullptr)
    , m_e(e)
    , m_clave(e)
{
    setObjectName(nombreFormulario);
}

FormularioLogin::~FormularioLogin() = default;

void FormularioLogin::Enlazar(const Controles& controles, DisposicionAyuda disposicion)
{
    m_c = controles;
    connect(m_c.cmd_Salir, &QPushButton::clicked, this, &FormularioLogin::cmd_Salir_Click);
    connect(m_c.cmdAdministrador, &QPushButton::clicked, this, &FormularioLogin::cmdAdministrador_Click);
    connect(m_c.cmdAceptarEmp, &QPushButton::clicked, this, &FormularioLogin::cmdAceptarEmp_Click);
    connect(m_c.panel, &PanelEmpleados::FichaElegida, this, &FormularioLogin::PanelEmpleados_FichaElegida);
    // Enter in the password box is the same as "Aceptar".
    connect(m_c.txtPW, &QLineEdit::returnPressed, m_c.cmdAceptarEmp, &QPushButton::click);
    m_c.txtPW->installEventFilter(this);

    const QSize icono(32, 32);
    AnticiparIconoTema(u"system-log-out"_s, icono);
    AnticiparIconoTema(u"help-browser"_s, icono);
    m_c.cmd_Salir->setIcon(IconoTema(u"system-log-out"_s, icono, u"Salir"_s));
    m_c.cmd_Salir->setIconSize(icono);
    m_c.cmd_Ayuda->setIcon(IconoTema(u"help-browser"_s, icono, u"Ayuda"_s));
    m_c.cmd_Ayuda->setIconSize(icono);

    m_ayuda = new AyudaDeslizante(*this, *m_c.cmd_Ayuda, *m_c.fr_SeparacionH1, std::move(disposicion),
                                  m_e.platform);
}

void FormularioLogin::Cargar()
{
    m_clave.Reiniciar();
    m_e.componentes.traductor.Translate(m_e.conexion, *this);
    PantallaInicial();
    AplicarFuenteAlCargar();
    m_e.componentes.lanzador.RegisterWindow(m_e.conexion, m_nombreVentana, m_e.estado.IdentificadorTerminal);
    m_c.panel->Preparar();
    ColorearMe();
    modificarTamano();
    m_ayuda->ColocarAyuda();
}

void FormularioLogin::PonerBandera(QWidget* frameAMover)
{
    const RunState& estado = m_e.estado;
    if (estado.BanderaPais.isEmpty())
        return;
    m_c.Bandera->setToolTip(estado.NombrePais);
    if (frameAMover)
        frameAMover->move(frameAMover->x() - m_c.Bandera->width(), frameAMover->y());
    m_c.Bandera->setPixmap(ImagenBandera(estado.BanderaPais));
}

void FormularioLogin::PonerTituloYEmpresa()
{
    const RunState& estado = m_e.estado;
    m_nombreVentana = QString::fromUtf16(kNombreVentanaPrograma);
    setWindowTitle(
        TituloVentanaLogin(estado.TipoPrograma, estado.FechaActualizacion, m_e.platform.product.version()));
    m_c.lblNomEmpresa->setText(estado.NombreEmpresa);
}

void FormularioLogin::ColorearMe()
{
    RunState& estado = m_e.estado;
    ColourScheme& colores = m_e.componentes.colores;
    colores.Apply(*this, estado.EsquemaColor, m_e.conexion);
    m_colorFoco = colores.FocusColour(m_e.conexion, estado.EsquemaColor);
    ColorearPropio();

    CargarColoresEmpleados(m_e.conexion, estado, m_e.componentes.suite, colores);
    const QList<FichaPanel> fichas = CargarEmpleados(m_e.conexion, estado);
    PanelEmpleados& panel = *m_c.panel;
    panel.setColor1(m_c.cmd_Salir->palette().color(QPalette::Button));
    const QColor fondo = m_c.fr_Empleados->palette().color(QPalette::Window);
    panel.setColor2(fondo);
    panel.setColor3(fondo);
    panel.setColor4(fondo);
    panel.setColor5(fondo);
    panel.CargarFichas(fichas);
    panel.Dibujar();
    panel.setUsarColores(estado.UsarColoresEmpleados);
}

void FormularioLogin::modificarTamano()
{
    Reescalar(m_e.estado.AnchoReferencia, m_e.estado.AltoReferencia);
}

void FormularioLogin::Reescalar(double anchoReferencia, double altoReferencia)
{
    FormScaler& escalador = m_e.componentes.escalador;
    escalador.Rescale(m_e.conexion, *this, m_e.estado.AnchoDestino, m_e.estado.AltoDestino, anchoReferencia,
                      altoReferencia);
    m_c.panel->Escalar(escalador.HorizontalFactor(), escalador.VerticalFactor());
    TrasEscalar(escalador.HorizontalFactor());
}

void FormularioLogin::PanelEmpleados_FichaElegida()
{
    m_clave.ElegirFicha(m_c.panel->TextoElegido(), m_c.panel->IdElegido());
    MostrarAreaClave();
}

void FormularioLogin::cmdAdministrador_Click()
{
    m_clave.ModoDireccion();
    MostrarAreaClave();
}

void FormularioLogin::MostrarAreaClave()
{
    m_c.lblEmpInfo->setText(m_clave.TextoEmpleado());
    m_c.lblClave->setText(m_clave.TextoClave());
    for (QWidget* control :
         {m_c.Frame5, static_cast<QWidget*>(m_c.lblEmpInfo), static_cast<QWidget*>(m_c.txtPW),
          static_cast<QWidget*>(m_c.lblClave), static_cast<QWidget*>(m_c.cmdAceptarEmp)})
        control->show();
    m_c.txtPW->clear();
    m_c.txtPW->setFocus();
}

void FormularioLogin::cmdAceptarEmp_Click()
{
    const ControlClave::Respuesta respuesta = m_clave.Confirmar(m_c.txtPW->text());
    switch (respuesta.resultado) {
    case ControlClave::Resultado::Entra:
        m_e.ventanas.Mostrar(respuesta.menu);
        Descargar();
        break;
    case ControlClave::Resultado::Incorrecta:
        break;
    case ControlClave::Resultado::Termina:
        // The third wrong password: the login goes away without the exit, and
        // with it the program.
        Descargar();
        m_e.ventanas.Terminar(0);
        break;
    }
}

void FormularioLogin::cmd_Salir_Click()
{
    Salir();
}

void FormularioLogin::Salir()
{
    if (m_saliendo)
        return;
    m_saliendo = true;
    CerrarSesionTerminal(m_e, true);
    m_e.ventanas.Terminar(0);
}

void FormularioLogin::Descargar()
{
    m_descargaPropia = true;
    close();
}

void FormularioLogin::closeEvent(QCloseEvent* event)
{
    if (!m_descargaPropia)
        Salir();
    event->accept();
}

bool FormularioLogin::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_c.txtPW && evento->type() == QEvent::FocusIn) {
        const QColor color = colourFromNumberText(m_colorFoco);
        if (color.isValid()) {
            QPalette paleta = m_c.txtPW->palette();
            paleta.setColor(QPalette::Base, color);
            m_c.txtPW->setPalette(paleta);
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
