#include "login/ui/LoginForm.h"

#include "common/Forms.h"
#include "common/InstallationSettings.h"
#include "common/LogCategories.h"
#include "common/ProgramPaths.h"
#include "common/RunState.h"
#include "components/ActionGuard.h"
#include "components/ColourScheme.h"
#include "components/Environment.h"
#include "components/FormScaler.h"
#include "components/FormTranslator.h"
#include "components/ModuleLauncher.h"
#include "gui/FormTimers.h"
#include "gui/IconCache.h"
#include "gui/Images.h"
#include "gui/ProgramExit.h"
#include "login/ColoresEmpleados.h"
#include "login/Empleados.h"
#include "login/LoginScreen.h"
#include "login/TouchPadChoice.h"
#include "login/ui/PanelEmpleados.h"
#include "login/ui/TouchPad.h"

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
    , m_timers(new FormTimers(*this, e.platform.visibility))
{
    setObjectName(formName);
}

LoginForm::~LoginForm() = default;

void LoginForm::link(const Controls& controls, HelpLayout layout)
{
    m_c = controls;
    MessageService& messages = m_e.messages;
    connect(m_c.cmd_Salir, &QPushButton::clicked, this,
            guarded(messages, lcLogin, [this] { cmd_Salir_Click(); }));
    connect(m_c.cmdAdministrador, &QPushButton::clicked, this,
            guarded(messages, lcLogin, [this] { cmdAdministrador_Click(); }));
    connect(m_c.cmdAceptarEmp, &QPushButton::clicked, this,
            guarded(messages, lcLogin, [this] { cmdAceptarEmp_Click(); }));
    m_c.panel->usePictures(m_e.pictures);
    connect(m_c.panel, &PanelEmpleados::FichaElegida, this,
            guarded(messages, lcLogin, [this] { PanelEmpleados_FichaElegida(); }));
    // Enter in the password box is the same as "Aceptar".
    connect(m_c.txtPW, &QLineEdit::returnPressed, m_c.cmdAceptarEmp, &QPushButton::click);
    m_c.txtPW->installEventFilter(this);

    const QSize icon(32, 32);
    m_e.icons.preload(u"system-log-out"_s, icon);
    m_e.icons.preload(u"help-browser"_s, icon);
    m_c.cmd_Salir->setIcon(m_e.icons.icon(u"system-log-out"_s, icon, u"Salir"_s));
    m_c.cmd_Salir->setIconSize(icon);
    m_c.cmd_Ayuda->setIcon(m_e.icons.icon(u"help-browser"_s, icon, u"Ayuda"_s));
    m_c.cmd_Ayuda->setIconSize(icon);

    addTouchPad();
    m_help = new SlidingHelp(*this, *m_c.cmd_Ayuda, *m_c.fr_SeparacionH1, std::move(layout), m_e.platform);
}

void LoginForm::addTouchPad()
{
    const bool touchScreen = m_e.platform.touch.hasTouchScreen();
    if (!showsTouchPad(m_e.settings.keyboard(), touchScreen))
        return;
    qCInfo(lcLogin) << "On-screen pad at the login"
                    << (touchScreen ? "(touch screen)" : "(set by quorvex.ini)");

    // In design pixels, before the first rescale: the scaler takes these
    // places as the design and scales the pad with everything else.
    const QSize pad = TouchPad::designSize();
    const int room = pad.height() + TouchPad::kGap;
    QWidget* tiles = m_c.fr_Empleados;
    tiles->resize(tiles->width(), tiles->height() - room);
    m_c.panel->resize(m_c.panel->width(), m_c.panel->height() - room);
    QWidget* area = m_c.Frame5;
    const int below = area->height();
    area->setGeometry(area->x(), area->y() - room, area->width(), area->height() + room);

    m_pad = new TouchPad(*m_c.txtPW, area);
    m_pad->move(m_c.lblEmpInfo->x(), below);
    m_pad->hide();
}

void LoginForm::load()
{
    m_password.reset();
    m_e.components.translator.Translate(m_e.conn, *this);
    PantallaInicial();
    applyFontOnLoad();
    m_e.components.launcher.RegisterWindow(m_e.conn, m_windowName, m_e.state.IdentificadorTerminal);
    m_c.panel->Preparar();
    ColorearMe();
    changeSize();
    m_help->ColocarAyuda();
}

void LoginForm::setFlag(QWidget* frameToMove)
{
    const RunState& state = m_e.state;
    if (state.BanderaPais.isEmpty())
        return;
    m_c.Bandera->setToolTip(state.NombrePais);
    if (frameToMove)
        frameToMove->move(frameToMove->x() - m_c.Bandera->width(), frameToMove->y());
    m_c.Bandera->setPixmap(flagImage(state.BanderaPais));
}

void LoginForm::setTitleAndCompany()
{
    const RunState& state = m_e.state;
    m_windowName = QString::fromUtf16(kProgramWindowName);
    setWindowTitle(
        loginWindowTitle(state.TipoPrograma, state.FechaActualizacion, m_e.platform.product.version()));
    m_c.lblNomEmpresa->setText(state.NombreEmpresa);
}

void LoginForm::ColorearMe()
{
    const RunState& state = m_e.state;
    ColourScheme& colours = m_e.components.colours;
    colours.Apply(*this, state.EsquemaColor, m_e.conn);
    m_focusColour = colours.FocusColour(m_e.conn, state.EsquemaColor);
    colourOwn();

    m_e.run.setEmployeeColours(employeeColours(m_e.conn, m_e.components.suite, colours));
    const QList<FichaPanel> cards = CargarEmpleados(m_e.conn, state);
    PanelEmpleados& panel = *m_c.panel;
    panel.setColor1(m_c.cmd_Salir->palette().color(QPalette::Button));
    const QColor background = m_c.fr_Empleados->palette().color(QPalette::Window);
    panel.setColor2(background);
    panel.setColor3(background);
    panel.setColor4(background);
    panel.setColor5(background);
    panel.CargarFichas(cards);
    panel.Dibujar();
    panel.setUsarColores(state.UsarColoresEmpleados);
}

void LoginForm::changeSize()
{
    Rescaling(m_e.state.AnchoReferencia, m_e.state.AltoReferencia);
}

void LoginForm::Rescaling(double referenceWidth, double referenceHeight)
{
    FormScaler& scaler = m_e.components.scaler;
    scaler.Rescale(m_e.conn, *this, m_e.state.AnchoDestino, m_e.state.AltoDestino, referenceWidth,
                   referenceHeight);
    m_c.panel->Escalar(scaler.HorizontalFactor(), scaler.VerticalFactor());
    afterScaling(scaler.HorizontalFactor());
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
    if (m_pad)
        m_pad->showLetters(false);
}

void LoginForm::cmdAceptarEmp_Click()
{
    const PasswordCheck::Answer answer = m_password.confirm(m_c.txtPW->text());
    switch (answer.result) {
    case PasswordCheck::Result::LogIn:
        m_e.windows.showForm(answer.menu);
        unload();
        break;
    case PasswordCheck::Result::Wrong:
        break;
    case PasswordCheck::Result::Quit:
        // The third wrong password: the login goes away without the exit, and
        // with it the program.
        qCWarning(lcLogin) << "Salida del programa: tercera contraseña incorrecta";
        unload();
        m_e.windows.endProgram(0);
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
    qCInfo(lcLogin) << "Salida del programa desde el inicio de sesión";
    // Leaving ends the process; when it fails (the database is out of reach)
    // the login stays and "Salir" can be tried again.
    try {
        closeTerminalSession(m_e, true);
    } catch (...) {
        m_exiting = false;
        throw;
    }
    m_e.windows.endProgram(0);
}

void LoginForm::unload()
{
    m_ownUnload = true;
    close();
}

void LoginForm::closeEvent(QCloseEvent* event)
{
    if (!m_ownUnload)
        runAction(m_e.messages, lcLogin, ActionSource::User, [this] { leave(); });
    event->accept();
}

bool LoginForm::eventFilter(QObject* object, QEvent* event)
{
    // The pad comes and goes with the password box.
    if (m_pad && object == m_c.txtPW) {
        if (event->type() == QEvent::ShowToParent)
            m_pad->show();
        else if (event->type() == QEvent::HideToParent)
            m_pad->hide();
    }
    if (object == m_c.txtPW && event->type() == QEvent::FocusIn) {
        const QColor color = colourFromNumberText(m_focusColour);
        if (color.isValid()) {
            QPalette palette = m_c.txtPW->palette();
            palette.setColor(QPalette::Base, color);
            m_c.txtPW->setPalette(palette);
        }
    }
    return QWidget::eventFilter(object, event);
}
