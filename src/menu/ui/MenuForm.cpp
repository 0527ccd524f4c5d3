#include "menu/ui/MenuForm.h"

#include "common/Error.h"
#include "common/LogCategories.h"
#include "common/RunState.h"
#include "components/ActionGuard.h"
#include "components/ColourScheme.h"
#include "components/Environment.h"
#include "components/WidgetColourScheme.h"
#include "gui/FormTimers.h"
#include "gui/IconCache.h"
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
    const char16_t* button;
    const char16_t* icon;
    const char16_t* letter;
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
    , m_timers(new FormTimers(*this, e.platform.visibility))
{ }

bool MenuForm::buttonEnabled(const QString& button) const
{
    return control<QAbstractButton>(button).isEnabled();
}

QString MenuForm::buttonText(const QString& button) const
{
    return control<QAbstractButton>(button).text();
}

QString MenuForm::userText() const
{
    return control<QLabel>(u"lblUser").text();
}

void MenuForm::launch(const QString& button)
{
    if (launchEntry(m_e, m_form, button, *this) == EntryResult::EmployeeChange)
        unload();
}

void MenuForm::leave()
{
    if (m_exiting)
        return;
    m_exiting = true;
    // Leaving ends the process; when it fails (the database is out of reach)
    // the menu stays and "Salir" can be tried again.
    try {
        exitProgram(m_e);
    } catch (...) {
        m_exiting = false;
        throw;
    }
}

void MenuForm::unload()
{
    m_ownUnload = true;
    close();
}

void MenuForm::connectButtons()
{
    for (const MenuEntry& entry : menuEntries(m_form)) {
        for (const char16_t* name : {entry.pictureButton, entry.captionButton}) {
            if (*name == u'\0')
                continue;
            const QString button = QString::fromUtf16(name);
            connect(&control<QAbstractButton>(button), &QAbstractButton::clicked, this,
                    guarded(m_e.messages, lcMenu, [this, button] { launch(button); }));
        }
    }
    connect(&control<QAbstractButton>(u"cmd_Salir"), &QAbstractButton::clicked, this,
            guarded(m_e.messages, lcMenu, [this] { leave(); }));
    connect(&control<QAbstractButton>(u"Command18"), &QAbstractButton::clicked, this,
            guarded(m_e.messages, lcMenu, [this] { Command18_Click(); }));
    connect(&control<QAbstractButton>(u"cmdActiva"), &QAbstractButton::clicked, this,
            guarded(m_e.messages, lcMenu, [this] { cmdActiva_Click(); }));
}

void MenuForm::paintBackground(QWidget& control, const QColor& color)
{
    control.setProperty(WidgetColourScheme::kKeepColours, true);
    QPalette palette = control.palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Button, color);
    control.setPalette(palette);
    control.setAutoFillBackground(true);
    // Styles draw push buttons with their own gradients; a style sheet makes
    // the colour show.
    if (qobject_cast<QPushButton*>(&control))
        control.setStyleSheet(u"background-color: %1;"_s.arg(color.name()));
}

void MenuForm::colourIndicator()
{
    const QColor color = colourFromNumber(updateIndicatorColour(m_e.state.BuscarActualizacionesActivo));
    paintBackground(control(u"Command18"), color);
    paintBackground(control(u"cmdActiva"), color);
}

void MenuForm::Command18_Click()
{
    control(u"cmdActiva").show();
}

void MenuForm::cmdActiva_Click()
{
    m_e.windows.showAcceptUpdates();
    colourIndicator();
    control(u"cmdActiva").hide();
}

bool MenuForm::loadFlag(QLabel& flag)
{
    if (m_e.state.BanderaPais.isEmpty())
        return false;
    // A flag that cannot be read is left out, as when the shop has none.
    const QPixmap image = flagImage(m_e.state.BanderaPais);
    if (image.isNull())
        return false;
    flag.setToolTip(m_e.state.NombrePais);
    flag.setPixmap(image);
    flag.show();
    return true;
}

void MenuForm::setIcons()
{
    struct Pending
    {
        QAbstractButton* button;
        const EntryIcon* icon;
        QSize size;
    };
    std::vector<Pending> pending;
    for (const EntryIcon& icon : kIcons) {
        auto* button = findChild<QAbstractButton*>(QString::fromUtf16(icon.button));
        if (!button)
            continue;
        // A picture button is almost square; wide buttons carry a small icon
        // before their caption.
        int side = std::max(8, std::min(button->width(), button->height()) * 3 / 4);
        // The caption always shows whole: the icon takes only the room it leaves.
        if (!button->text().isEmpty()) {
            const int available
                = button->width() - button->fontMetrics().horizontalAdvance(button->text()) - 20;
            side = std::min(side, available);
            if (side < 12)
                continue;
        }
        pending.push_back({button, &icon, QSize(side, side)});
        // Icons never drawn before are drawn side by side in threads.
        m_e.icons.preload(QString::fromUtf16(icon.icon), QSize(side, side));
    }
    for (const Pending& p : pending) {
        p.button->setIcon(
            m_e.icons.icon(QString::fromUtf16(p.icon->icon), p.size, QString::fromUtf16(p.icon->letter)));
        p.button->setIconSize(p.size);
    }
}

void MenuForm::missingControl(const QString& name) const
{
    throw Error(u"El formulario %1 no tiene el control %2."_s.arg(objectName(), name));
}

bool MenuForm::isOtherForm(const QWidget* window) const
{
    // The program's forms carry their form name ("frmAceptarActualizaciones",
    // "frmContraseña", ...); message boxes and other windows do not.
    return window != nullptr && window != this && !qobject_cast<const QMessageBox*>(window)
        && window->objectName().startsWith(u"frm"_s);
}

bool MenuForm::event(QEvent* event)
{
    // The window system has already made the new window the active one when
    // this one loses activation: only a form of the program counts as leaving.
    if (event->type() == QEvent::WindowDeactivate && isOtherForm(QApplication::activeWindow()))
        m_activationPending = true;
    // A menu that is unloading itself hands nothing over. The hand-over lets
    // pending events through, which may delete this form (a close asked for
    // earlier): then the event ends here.
    if (event->type() == QEvent::WindowActivate && m_activationPending && !m_ownUnload) {
        m_activationPending = false;
        const QPointer<MenuForm> alive(this);
        runAction(m_e.messages, lcMenu, ActionSource::User, [this] { activateMenu(m_e, m_form); });
        if (!alive)
            return true;
    }
    return QWidget::event(event);
}

void MenuForm::closeEvent(QCloseEvent* event)
{
    // The program's own unload passes; every other close leaves the program.
    if (!m_ownUnload)
        runAction(m_e.messages, lcMenu, ActionSource::User, [this] { leave(); });
    event->accept();
}
