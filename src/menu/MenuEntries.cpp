#include "menu/MenuEntries.h"

#include "common/MessageService.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/Environment.h"
#include "components/ModuleLauncher.h"
#include "db/Connection.h"
#include "gui/ProgramExit.h"

#include <QCoreApplication>

#include <array>

using namespace Qt::StringLiterals;

namespace {

using A = EntryAction;

// The entries both menus have, with the same buttons, tests and executables.
constexpr MenuEntry kCashRegister {u"cmd_Caja", u"lblCaja", u"lblCaja", A::CashRegister, u"", u""};
constexpr MenuEntry kAgenda {u"cmd_Agenda", u"lblAgenda", u"lblAgenda", A::Agenda, u"", u""};
constexpr MenuEntry kStock {u"cmd_Stock", u"lblStock", u"lblStock", A::Module, u"modInventario.exe", u""};
constexpr MenuEntry kReports {u"cmd_Listados", u"lblListados",     u"lblListados",
                              A::Module,       u"modInformes.exe", u""};
constexpr MenuEntry kMaintenance {
    u"cmd_Mantenimiento", u"lblMantenimiento", u"lblMantenimiento", A::Module, u"modFicheros.exe", u""};
constexpr MenuEntry kPayments {u"cmd_Pagos", u"lblPagos", u"lblPagos", A::Module, u"modDeudores.exe", u""};
constexpr MenuEntry kConfiguration {
    u"cmd_Configuracion", u"lblConfiguracion", u"lblConfiguracion", A::Module, u"modAjustes.exe", u""};
constexpr MenuEntry kPromotions {u"cmdPromociones", u"lblPromociones", u"lblPromociones",
                                 A::Module,         u"modOfertas.exe", u""};
constexpr MenuEntry kAbout {u"cmd_Acercade", u"lblAcercade", u"", A::About, u"modInformacion.exe", u""};
constexpr MenuEntry kAccessLevels {
    u"cmd_NivelesAcceso", u"lblNivelesAcceso", u"", A::EmployeeChange, u"", u""};
constexpr MenuEntry kNetworkConnection {u"cmdConexionRed",     u"",           u"", A::Module,
                                        u"modConexionRed.exe", u"ConexionLAN"};

constexpr std::array kEntriesPrincipal {
    kCashRegister,
    kAgenda,
    kStock,
    kReports,
    kMaintenance,
    kPayments,
    MenuEntry {u"cmd_Bonos", u"lblBonos", u"lblBonos", A::Module, u"modPrepagos.exe", u""},
    MenuEntry {u"cmd_Comisiones", u"lblComisiones", u"lblComisiones", A::Module, u"modIncentivos.exe", u""},
    kConfiguration,
    kPromotions,
    MenuEntry {u"Command2", u"Command1", u"Command1", A::Module, u"modMensajesSms.exe", u""},
    MenuEntry {u"Command17", u"Command16", u"Command16", A::Module, u"modTratamientos.exe", u""},
    MenuEntry {u"Command15", u"Command14", u"", A::ClinicalCard, u"modFichaClinica.exe", u"Ficha Clientes"},
    kAbout,
    kAccessLevels,
    kNetworkConnection,
    MenuEntry {u"cmd_Aplicaciones", u"lblAplicaciones", u"", A::None, u"", u""},
    MenuEntry {u"cmdHerramientasSpa", u"lblHerramientasSpa", u"", A::None, u"", u""},
    MenuEntry {u"cmd_MtoFacturas", u"lblMtoFacturas", u"", A::None, u"", u""},
};

constexpr std::array kEntriesKMO {
    kCashRegister,
    kAgenda,
    kStock,
    kReports,
    kMaintenance,
    kPayments,
    kConfiguration,
    kPromotions,
    kAbout,
    kAccessLevels,
    kNetworkConnection,
    MenuEntry {u"cmdAsistencia", u"", u"", A::Module, u"modSoporte.exe", u"Asistencia"},
    MenuEntry {u"cmdCondicionesUso", u"", u"", A::Module, u"modTerminosUso.exe", u"CondicionesUso"},
};

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

bool empty(const char16_t* s)
{
    return *s == u'\0';
}

// Clinical history: the hand-over rows left for this terminal are dropped.
void deleteHandOverRows(Environment& e)
{
    e.conn.execute(u"delete * from pasardatos where terminal = ?"_s, {dataTransferPassword(e)});
}

// About: only the terminal's row with the lowest indice is dropped. Several
// rows may share that indice, so exactly one of them is picked by its row identity.
void deleteFirstHandOverRow(Environment& e)
{
    const QString row = e.conn.backend() == Backend::PostgreSQL ? u"ctid"_s : u"rowid"_s;
    e.conn.execute(u"delete from pasardatos where "_s + row + u" = (select "_s + row
                       + u" from pasardatos where terminal = ? order by indice limit 1)"_s,
                   {dataTransferPassword(e)});
}

} // namespace

std::span<const MenuEntry> menuEntries(Form menu)
{
    if (menu == Form::PrincipalKMO)
        return kEntriesKMO;
    return kEntriesPrincipal;
}

const MenuEntry* findEntry(Form menu, const QString& button)
{
    if (button.isEmpty())
        return nullptr;
    for (const MenuEntry& entry : menuEntries(menu)) {
        if (button == text(entry.pictureButton) || button == text(entry.captionButton))
            return &entry;
    }
    return nullptr;
}

QString tillExecutable(ProgramType tipoPrograma)
{
    return programTypeText(tipoPrograma.info().tillModule);
}

Launch agendaLaunch(ProgramType tipoPrograma, const QString& agendaText)
{
    if (tipoPrograma.info().shopAgenda)
        return {u"modCitasTienda.exe"_s, u"Agenda General"_s};
    return {u"modCitas.exe"_s, agendaText};
}

QString dataTransferPassword(const Environment& e)
{
    return e.state.IdentificadorTerminal + e.state.CodigoEquipo;
}

void changeEmployee(Environment& e, Form menu)
{
    closeModuleWindows(e);
    e.windows.showForm(loginFromMenu(menu, e.state.TipoPrograma));
}

EntryResult launchEntry(Environment& e, Form menu, const QString& button, const MenuAccess& access)
{
    const MenuEntry* entry = findEntry(menu, button);
    if (entry == nullptr || entry->action == A::None)
        return EntryResult::NoOp;

    if (!empty(entry->access) && !access.buttonEnabled(text(entry->access))) {
        e.messages.show(u"Permiso denegado"_s,
                        u"El "_s + access.userText() + u" no tiene permisos para entrar en este modulo"_s,
                        MessageIcon::Information, MessageButtons::Ok);
        return EntryResult::Denied;
    }

    if (entry->action == A::EmployeeChange) {
        changeEmployee(e, menu);
        return EntryResult::EmployeeChange;
    }

    // Lets the pressed button repaint before the module starts.
    QCoreApplication::processEvents();

    Launch launch {text(entry->executable),
                   empty(entry->legend) ? access.buttonText(text(entry->captionButton))
                                        : text(entry->legend)};
    switch (entry->action) {
    case A::CashRegister:
        launch.executable = tillExecutable(e.state.TipoPrograma);
        break;
    case A::Agenda:
        launch = agendaLaunch(e.state.TipoPrograma, launch.legend);
        break;
    case A::ClinicalCard:
        deleteHandOverRows(e);
        break;
    case A::About:
        deleteFirstHandOverRow(e);
        break;
    case A::Module:
    case A::EmployeeChange:
    case A::None:
        break;
    }
    // A module that is not installed is reported; the menu stays.
    if (!e.components.launcher.StartFromMenu(launch.executable, launch.legend, e.conn))
        return EntryResult::NotStarted;
    return EntryResult::Launched;
}
