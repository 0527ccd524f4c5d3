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
constexpr MenuEntry kCaja {u"cmd_Caja", u"lblCaja", u"lblCaja", A::Caja, u"", u""};
constexpr MenuEntry kAgenda {u"cmd_Agenda", u"lblAgenda", u"lblAgenda", A::Agenda, u"", u""};
constexpr MenuEntry kStock {u"cmd_Stock", u"lblStock", u"lblStock", A::Modulo, u"modInventario.exe", u""};
constexpr MenuEntry kReports {u"cmd_Listados", u"lblListados",     u"lblListados",
                              A::Modulo,       u"modInformes.exe", u""};
constexpr MenuEntry kMaintenance {
    u"cmd_Mantenimiento", u"lblMantenimiento", u"lblMantenimiento", A::Modulo, u"modFicheros.exe", u""};
constexpr MenuEntry kPayments {u"cmd_Pagos", u"lblPagos", u"lblPagos", A::Modulo, u"modDeudores.exe", u""};
constexpr MenuEntry kConfiguration {
    u"cmd_Configuracion", u"lblConfiguracion", u"lblConfiguracion", A::Modulo, u"modAjustes.exe", u""};
constexpr MenuEntry kPromotions {u"cmdPromociones", u"lblPromociones", u"lblPromociones",
                                 A::Modulo,         u"modOfertas.exe", u""};
constexpr MenuEntry kAbout {u"cmd_Acercade", u"lblAcercade", u"", A::About, u"modInformacion.exe", u""};
constexpr MenuEntry kAccessLevels {
    u"cmd_NivelesAcceso", u"lblNivelesAcceso", u"", A::EmployeeChange, u"", u""};
constexpr MenuEntry kNetworkConnection {u"cmdConexionRed",     u"",           u"", A::Modulo,
                                        u"modConexionRed.exe", u"ConexionLAN"};

constexpr std::array kEntriesPrincipal {
    kCaja,
    kAgenda,
    kStock,
    kReports,
    kMaintenance,
    kPayments,
    MenuEntry {u"cmd_Bonos", u"lblBonos", u"lblBonos", A::Modulo, u"modPrepagos.exe", u""},
    MenuEntry {u"cmd_Comisiones", u"lblComisiones", u"lblComisiones", A::Modulo, u"modIncentivos.exe", u""},
    kConfiguration,
    kPromotions,
    MenuEntry {u"Command2", u"Command1", u"Command1", A::Modulo, u"modMensajesSms.exe", u""},
    MenuEntry {u"Command17", u"Command16", u"Command16", A::Modulo, u"modTratamientos.exe", u""},
    MenuEntry {u"Command15", u"Command14", u"", A::ClinicalCard, u"modFichaClinica.exe", u"Ficha Clientes"},
    kAbout,
    kAccessLevels,
    kNetworkConnection,
    MenuEntry {u"cmd_Aplicaciones", u"lblAplicaciones", u"", A::None, u"", u""},
    MenuEntry {u"cmdHerramientasSpa", u"lblHerramientasSpa", u"", A::None, u"", u""},
    MenuEntry {u"cmd_MtoFacturas", u"lblMtoFacturas", u"", A::None, u"", u""},
};

constexpr std::array kEntriesKMO {
    kCaja,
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
    MenuEntry {u"cmdAsistencia", u"", u"", A::Modulo, u"modSoporte.exe", u"Asistencia"},
    MenuEntry {u"cmdCondicionesUso", u"", u"", A::Modulo, u"modTerminosUso.exe", u"CondicionesUso"},
};

QString texto(const char16_t* s)
{
    return QString::fromUtf16(s);
}

bool vacio(const char16_t* s)
{
    return *s == u'\0';
}

// Clinical history: the hand-over rows left for this terminal are dropped.
void deleteHandOverRows(Environment& e)
{
    e.conexion.execute(u"delete * from pasardatos where terminal = ?"_s, {dataTransferPassword(e)});
}

// About: only the terminal's row with the lowest indice is dropped. Several
// rows may share that indice, so exactly one of them is picked by its row identity.
void deleteFirstHandOverRow(Environment& e)
{
    const QString fila = e.conexion.backend() == Backend::PostgreSQL ? u"ctid"_s : u"rowid"_s;
    e.conexion.execute(u"delete from pasardatos where "_s + fila + u" = (select "_s + fila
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

const MenuEntry* findEntry(Form menu, const QString& boton)
{
    if (boton.isEmpty())
        return nullptr;
    for (const MenuEntry& entrada : menuEntries(menu)) {
        if (boton == texto(entrada.botonImagen) || boton == texto(entrada.botonTexto))
            return &entrada;
    }
    return nullptr;
}

QString tillExecutable(const QString& tipoPrograma)
{
    return programTypeText(programTypeInfo(tipoPrograma).tillModule);
}

Launch agendaLaunch(const QString& tipoPrograma, const QString& textoAgenda)
{
    if (programTypeInfo(tipoPrograma).shopAgenda)
        return {u"modCitasTienda.exe"_s, u"Agenda General"_s};
    return {u"modCitas.exe"_s, textoAgenda};
}

QString dataTransferPassword(const Environment& e)
{
    return e.estado.IdentificadorTerminal + e.estado.CodigoEquipo;
}

void changeEmployee(Environment& e, Form menu)
{
    closeModuleWindows(e);
    e.ventanas.showForm(loginFromMenu(menu, e.estado.TipoPrograma));
}

EntryResult launchEntry(Environment& e, Form menu, const QString& boton, const MenuAccess& vista)
{
    const MenuEntry* entrada = findEntry(menu, boton);
    if (entrada == nullptr || entrada->accion == A::None)
        return EntryResult::NoOp;

    if (!vacio(entrada->acceso) && !vista.buttonEnabled(texto(entrada->acceso))) {
        e.mensajes.show(u"Permiso denegado"_s,
                        u"El "_s + vista.userText() + u" no tiene permisos para entrar en este modulo"_s,
                        MessageIcon::Information, MessageButtons::Ok);
        return EntryResult::Denied;
    }

    if (entrada->accion == A::EmployeeChange) {
        changeEmployee(e, menu);
        return EntryResult::EmployeeChange;
    }

    // Lets the pressed button repaint before the module starts.
    QCoreApplication::processEvents();

    Launch lanzamiento {texto(entrada->ejecutable),
                        vacio(entrada->leyenda) ? vista.buttonText(texto(entrada->botonTexto))
                                                : texto(entrada->leyenda)};
    switch (entrada->accion) {
    case A::Caja:
        lanzamiento.ejecutable = tillExecutable(e.estado.TipoPrograma);
        break;
    case A::Agenda:
        lanzamiento = agendaLaunch(e.estado.TipoPrograma, lanzamiento.leyenda);
        break;
    case A::ClinicalCard:
        deleteHandOverRows(e);
        break;
    case A::About:
        deleteFirstHandOverRow(e);
        break;
    case A::Modulo:
    case A::EmployeeChange:
    case A::None:
        break;
    }
    // A module that is not installed is reported; the menu stays.
    if (!e.componentes.lanzador.StartFromMenu(lanzamiento.ejecutable, lanzamiento.leyenda, e.conexion))
        return EntryResult::NotStarted;
    return EntryResult::Launched;
}
