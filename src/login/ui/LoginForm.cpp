#include "login/ui/LoginForm.h"

#include "common/Forms.h"
#include "common/ProgramPaths.h"
#include "common/RunState.h"
#include "components/ColourScheme.h"
#include "components/Environment.h"
#include "components/FormScaler.h"
#include "components/FormTranslator.h"
#include "components/ModuleLauncher.h"
#include "gui/Images.h"
#include "gui/ProgramExit.h"
#include "login/ColoresEmpleados.h"
#include "login/Empleados.h"
#include "login/LoginScreen.h"
#include "login/ui/PanelEmpleados.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

using namespace Qt::StringLiterals;

LoginForm::LoginForm(Environment& e, const QString& formName)
    : QWidget(nullptr)
    , m_e(e)
    , m_password(e)
{
    setObjectName(formName);
}

LoginForm::~LoginForm() = default;

void LoginForm::link(const Controls& controles, HelpLayout disposicion)
{
    m_c = controles;
    connect(m_c.cmd_Salir, &QPushButton::clicked, this, &LoginForm::cmd_Salir_Click);
    connect(m_c.cmdAdministrador, &QPushButton::clicked, this, &LoginForm::cmdAdministrador_Click);
    connect(m_c.cmdAceptarEmp, &QPushButton::clicked, this, &LoginForm::cmdAceptarEmp_Click);
    connect(m_c.panel, &PanelEmpleados::FichaElegida, this, &LoginForm::PanelEmpleados_FichaElegida);
    // Enter in the password box is the same as "Aceptar".
    connect(m_c.txtPW, &QLineEdit::returnPressed, m_c.cmdAceptarEmp, &QPushButton::click);
    m_c.txtPW->installEventFilter(this);

    const QSize icono(32, 32);
    preloadThemeIcon(u"system-log-out"_s, icono);
    preloadThemeIcon(u"help-browser"_s, icono);
    m_c.cmd_Salir->setIcon(themeIcon(u"system-log-out"_s, icono, u"Salir"_s));
    m_c.cmd_Salir->setIconSize(icono);
    m_c.cmd_Ayuda->setIcon(themeIcon(u"help-browser"_s, icono, u"Ayuda"_s));
    m_c.cmd_Ayuda->setIconSize(icono);

    m_help
        = new SlidingHelp(*this, *m_c.cmd_Ayuda, *m_c.fr_SeparacionH1, std::move(disposicion), m_e.platform);
}

void LoginForm::load()
{
    m_password.reset();
    m_e.componentes.traductor.Translate(m_e.conexion, *this);
    PantallaInicial();
    applyFontOnLoad();
    m_e.componentes.lanzador.RegisterWindow(m_e.conexion, m_nombreVentana, m_e.estado.IdentificadorTerminal);
    m_c.panel->Preparar();
    ColorearMe();
    modificarTamano();
    m_help->ColocarAyuda();
}

void LoginForm::setFlag(QWidget* frameAMover)
{
    const RunState& estado = m_e.estado;
    if (estado.BanderaPais.isEmpty())
        return;
    m_c.Bandera->setToolTip(estado.NombrePais);
    if (frameAMover)
        frameAMover->move(frameAMover->x() - m_c.Bandera->width(), frameAMover->y());
    m_c.Bandera->setPixmap(flagImage(estado.BanderaPais));
}

void LoginForm::setTitleAndCompany()
{
    const RunState& estado = m_e.estado;
    m_nombreVentana = QString::fromUtf16(kProgramWindowName);
    setWindowTitle(
        loginWindowTitle(estado.TipoPrograma, estado.FechaActualizacion, m_e.platform.product.version()));
    m_c.lblNomEmpresa->setText(estado.NombreEmpresa);
}

void LoginForm::ColorearMe()
{
    RunState& estado = m_e.estado;
    ColourScheme& colores = m_e.componentes.colores;
    colores.Apply(*this, estado.EsquemaColor, m_e.conexion);
    m_colorFoco = colores.FocusColour(m_e.conexion, estado.EsquemaColor);
    colourOwn();

    CargarColoresEmpleados(m_e.conexion, estado, m_e.componentes.suite, colores);
    const QList<FichaPanel> cards = CargarEmpleados(m_e.conexion, estado);
    PanelEmpleados& panel = *m_c.panel;
    panel.setColor1(m_c.cmd_Salir->palette().color(QPalette::Button));
    const QColor fondo = m_c.fr_Empleados->palette().color(QPalette::Window);
    panel.setColor2(fondo);
    panel.setColor3(fondo);
    panel.setColor4(fondo);
    panel.setColor5(fondo);
    panel.CargarFichas(cards);
    panel.Dibujar();
    panel.setUsarColores(estado.UsarColoresEmpleados);
}

void LoginForm::modificarTamano()
{
    Rescaling(m_e.estado.AnchoReferencia, m_e.estado.AltoReferencia);
}

void LoginForm::Rescaling(double anchoReferencia, double altoReferencia)
{
    FormScaler& escalador = m_e.componentes.escalador;
    escalador.Rescale(m_e.conexion, *this, m_e.estado.AnchoDestino, m_e.estado.AltoDestino, anchoReferencia,
                      altoReferencia);
    m_c.panel->Escalar(escalador.HorizontalFactor(), escalador.VerticalFactor());
    afterScaling(escalador.HorizontalFactor());
}

void LoginForm::PanelEmpleados_FichaElegida()
{
    m_password.chooseCard(m_c.panel->TextoElegido(), m_c.panel->IdElegido());
    showPasswordArea();
}

void LoginForm::cmdAdministrador_Click()
{
    m_password.directionMode();
    showPasswordArea();
}

void LoginForm::showPasswordArea()
{
    m_c.lblEmpInfo->setText(m_password.employeeText());
    m_c.lblClave->setText(m_password.passwordText());
    for (QWidget* control :
         {m_c.Frame5, static_cast<QWidget*>(m_c.lblEmpInfo), static_cast<QWidget*>(m_c.txtPW),
          static_cast<QWidget*>(m_c.lblClave), static_cast<QWidget*>(m_c.cmdAceptarEmp)})
        control->show();
    m_c.txtPW->clear();
    m_c.txtPW->setFocus();
}

void LoginForm::cmdAceptarEmp_Click()
{
    const PasswordCheck::Answer respuesta = m_password.confirm(m_c.txtPW->text());
    switch (respuesta.resultado) {
    case PasswordCheck::Result::LogIn:
        m_e.ventanas.showForm(respuesta.menu);
        unload();
        break;
    case PasswordCheck::Result::Wrong:
        break;
    case PasswordCheck::Result::Quit:
        // The third wrong password: the login goes away without the exit, and
        // with it the program.
        unload();
        m_e.ventanas.endProgram(0);
        break;
    }
}

void LoginForm::cmd_Salir_Click()
{
    leave();
}

void LoginForm::leave()
{
    if (m_exiting)
        return;
    m_exiting = true;
    closeTerminalSession(m_e, true);
    m_e.ventanas.endProgram(0);
}

void LoginForm::unload()
{
    m_ownUnload = true;
    close();
}

void LoginForm::closeEvent(QCloseEvent* event)
{
    if (!m_ownUnload)
        leave();
    event->accept();
}

bool LoginForm::eventFilter(QObject* objeto, QEvent* evento)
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
