#include "menu/ui/MenuForm.h"

#include "common/Error.h"
#include "common/RunState.h"
#include "components/ColourScheme.h"
#include "components/Environment.h"
#include "components/WidgetColourScheme.h"
#include "gui/Images.h"
#include "gui/ProgramExit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The theme icon of each entry's picture button.
struct EntryIcon
{
    const char16_t* boton;
    const char16_t* icono;
    const char16_t* letra;
};
constexpr EntryIcon kIcons[] = {
    {u"cmd_Caja", u"accessories-calculator", u"C"},
    {u"cmd_Agenda", u"x-office-calendar", u"A"},
    {u"cmd_Stock", u"package-x-generic", u"S"},
    {u"cmd_Listados", u"x-office-document", u"L"},
    {u"cmd_Mantenimiento", u"document-properties", u"M"},
    {u"cmd_Pagos", u"emblem-important", u"D"},
    {u"cmd_Bonos", u"emblem-favorite", u"B"},
    {u"cmd_Comisiones", u"emblem-default", u"%"},
    {u"cmd_Configuracion", u"preferences-system", u"C"},
    {u"cmdPromociones", u"starred", u"P"},
    {u"Command2", u"mail-send", u"S"},
    {u"Command15", u"x-office-address-book", u"H"},
    {u"Command17", u"accessories-text-editor", u"T"},
    {u"cmd_Acercade", u"help-about", u"i"},
    {u"cmd_NivelesAcceso", u"system-users", u"N"},
    {u"cmd_Aplicaciones", u"applications-other", u"A"},
    {u"cmdHerramientasSpa", u"applications-utilities", u"H"},
    {u"cmd_MtoFacturas", u"document-edit", u"F"},
    {u"cmd_Salir", u"system-log-out", u"S"},
    {u"cmdAyuda", u"help-browser", u"?"},
    {u"cmdConexionRed", u"network-workgroup", u"R"},
    {u"cmdAsistencia", u"help-faq", u"?"},
    {u"cmdCondicionesUso", u"text-x-generic", u"C"},
};

} // namespace

MenuForm::MenuForm(Environment& e, Form form)
    : m_e(e)
    , m_form(form)
{ }

bool MenuForm::buttonEnabled(const QString& boton) const
{
    return control<QAbstractButton>(boton).isEnabled();
}

QString MenuForm::buttonText(const QString& boton) const
{
    return control<QAbstractButton>(boton).text();
}

QString MenuForm::userText() const
{
    return control<QLabel>(u"lblUser").text();
}

void MenuForm::launch(const QString& boton)
{
    if (launchEntry(m_e, m_form, boton, *this) == EntryResult::EmployeeChange)
        unload();
}

void MenuForm::leave()
{
    if (m_exiting)
        return;
    m_exiting = true;
    exitProgram(m_e);
}

void MenuForm::unload()
{
    m_ownUnload = true;
    close();
}

void MenuForm::connectButtons()
{
    for (const MenuEntry& entrada : menuEntries(m_form)) {
        for (const char16_t* nombre : {entrada.botonImagen, entrada.botonTexto}) {
            if (*nombre == u'\0')
                continue;
            const QString boton = QString::fromUtf16(nombre);
            connect(&control<QAbstractButton>(boton), &QAbstractButton::clicked, this,
                    [this, boton] { launch(boton); });
        }
    }
    connect(&control<QAbstractButton>(u"cmd_Salir"), &QAbstractButton::clicked, this, &MenuForm::leave);
    connect(&control<QAbstractButton>(u"Command18"), &QAbstractButton::clicked, this,
            &MenuForm::Command18_Click);
    connect(&control<QAbstractButton>(u"cmdActiva"), &QAbstractButton::clicked, this,
            &MenuForm::cmdActiva_Click);
}

void MenuForm::paintBackground(QWidget& control, const QColor& color)
{
    control.setProperty(WidgetColourScheme::kKeepColours, true);
    QPalette paleta = control.palette();
    paleta.setColor(QPalette::Window, color);
    paleta.setColor(QPalette::Button, color);
    control.setPalette(paleta);
    control.setAutoFillBackground(true);
    // Styles draw push buttons with their own gradients; a style sheet makes
    // the colour show.
    if (qobject_cast<QPushButton*>(&control))
        control.setStyleSheet(u"background-color: %1;"_s.arg(color.name()));
}

void MenuForm::colourIndicator()
{
    const QColor color = colourFromNumber(updateIndicatorColour(m_e.estado.BuscarActualizacionesActivo));
    paintBackground(control(u"Command18"), color);
    paintBackground(control(u"cmdActiva"), color);
}

void MenuForm::Command18_Click()
{
    control(u"cmdActiva").show();
}

void MenuForm::cmdActiva_Click()
{
    m_e.ventanas.showAcceptUpdates();
    colourIndicator();
    control(u"cmdActiva").hide();
}

bool MenuForm::loadFlag(QLabel& bandera)
{
    if (m_e.estado.BanderaPais.isEmpty())
        return false;
    // A flag that cannot be read is left out, as when the shop has none.
    const QPixmap imagen = flagImage(m_e.estado.BanderaPais);
    if (imagen.isNull())
        return false;
    bandera.setToolTip(m_e.estado.NombrePais);
    bandera.setPixmap(imagen);
    bandera.show();
    return true;
}

void MenuForm::setIcons()
{
    struct Pending
    {
        QAbstractButton* boton;
        const EntryIcon* icono;
        QSize tamano;
    };
    std::vector<Pending> pendientes;
    for (const EntryIcon& icono : kIcons) {
        auto* boton = findChild<QAbstractButton*>(QString::fromUtf16(icono.boton));
        if (!boton)
            continue;
        // A picture button is almost square; wide buttons carry a small icon
        // before their caption.
        int lado = std::max(8, std::min(boton->width(), boton->height()) * 3 / 4);
        // The caption always shows whole: the icon takes only the room it leaves.
        if (!boton->text().isEmpty()) {
            const int libre = boton->width() - boton->fontMetrics().horizontalAdvance(boton->text()) - 20;
            lado = std::min(lado, libre);
            if (lado < 12)
                continue;
        }
        pendientes.push_back({boton, &icono, QSize(lado, lado)});
        // Icons never drawn before are drawn side by side in threads.
        preloadThemeIcon(QString::fromUtf16(icono.icono), QSize(lado, lado));
    }
    for (const Pending& p : pendientes) {
        p.boton->setIcon(
            themeIcon(QString::fromUtf16(p.icono->icono), p.tamano, QString::fromUtf16(p.icono->letra)));
        p.boton->setIconSize(p.tamano);
    }
}

void MenuForm::missingControl(const QString& nombre) const
{
    throw Error(u"El formulario %1 no tiene el control %2."_s.arg(objectName(), nombre));
}

bool MenuForm::isOtherForm(const QWidget* ventana) const
{
    // The program's forms carry their form name ("frmAceptarActualizaciones",
    // "frmContraseña", ...); message boxes and other windows do not.
    return ventana != nullptr && ventana != this && !qobject_cast<const QMessageBox*>(ventana)
        && ventana->objectName().startsWith(u"frm"_s);
}

bool MenuForm::event(QEvent* evento)
{
    // The window system has already made the new window the active one when
    // this one loses activation: only a form of the program counts as leaving.
    if (evento->type() == QEvent::WindowDeactivate && isOtherForm(QApplication::activeWindow()))
        m_activationPending = true;
    // A menu that is unloading itself hands nothing over. The hand-over lets
    // pending events through, which may delete this form (a close asked for
    // earlier): then the event ends here.
    if (evento->type() == QEvent::WindowActivate && m_activationPending && !m_ownUnload) {
        m_activationPending = false;
        const QPointer<MenuForm> vivo(this);
        activateMenu(m_e, m_form);
        if (!vivo)
            return true;
    }
    return QWidget::event(evento);
}

void MenuForm::closeEvent(QCloseEvent* evento)
{
    // The program's own unload passes; every other close leaves the program.
    if (!m_ownUnload)
        leave();
    evento->accept();
}
