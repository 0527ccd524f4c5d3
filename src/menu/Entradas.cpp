#include "menu/Entradas.h"

#include "common/MessageService.h"
#include "common/ProgramType.h"
#include "common/RunState.h"
#include "components/Entorno.h"
#include "components/ModuleLauncher.h"
#include "db/Connection.h"
#include "gui/Salida.h"

#include <QCoreApplication>

#include <array>

using namespace Qt::StringLiterals;

namespace {

using A = AccionEntrada;

// The entries both menus have, with the same buttons, tests and executables.
constexpr EntradaMenu kCaja {u"cmd_Caja", u"lblCaja", u"lblCaja", A::Caja, u"", u""};
constexpr EntradaMenu kAgenda {u"cmd_Agenda", u"lblAgenda", u"lblAgenda", A::Agenda, u"", u""};
constexpr EntradaMenu kStock {u"cmd_Stock", u"lblStock", u"lblStock", A::Modulo, u"modInventario.exe", u""};
constexpr EntradaMenu kListados {u"cmd_Listados", u"lblListados",     u"lblListados",
                                 A::Modulo,       u"modInformes.exe", u""};
constexpr EntradaMenu kMantenimiento {
    u"cmd_Mantenimiento", u"lblMantenimiento", u"lblMantenimiento", A::Modulo, u"modFicheros.exe", u""};
constexpr EntradaMenu kPagos {u"cmd_Pagos", u"lblPagos", u"lblPagos", A::Modulo, u"modDeudores.exe", u""};
constexpr EntradaMenu kConfiguracion {
    u"cmd_Configuracion", u"lblConfiguracion", u"lblConfiguracion", A::Modulo, u"modAjustes.exe", u""};
constexpr EntradaMenu kPromociones {u"cmdPromociones", u"lblPromociones", u"lblPromociones",
                                    A::Modulo,         u"modOfertas.exe", u""};
constexpr EntradaMenu kAcercaDe {u"cmd_Acercade", u"lblAcercade",        u"",
                                 A::AcercaDe,     u"modInformacion.exe", u""};
constexpr EntradaMenu kNivelesAcceso {
    u"cmd_NivelesAcceso", u"lblNivelesAcceso", u"", A::CambioEmpleado, u"", u""};
constexpr EntradaMenu kConexionRed {u"cmdConexionRed",     u"",           u"", A::Modulo,
                                    u"modConexionRed.exe", u"ConexionLAN"};

constexpr std::array kEntradasPrincipal {
    kCaja,
    kAgenda,
    kStock,
    kListados,
    kMantenimiento,
    kPagos,
    EntradaMenu {u"cmd_Bonos", u"lblBonos", u"lblBonos", A::Modulo, u"modPrepagos.exe", u""},
    EntradaMenu {u"cmd_Comisiones", u"lblComisiones", u"lblComisiones", A::Modulo, u"modIncentivos.exe", u""},
    kConfiguracion,
    kPromociones,
    EntradaMenu {u"Command2", u"Command1", u"Command1", A::Modulo, u"modMensajesSms.exe", u""},
    EntradaMenu {u"Command17", u"Command16", u"Command16", A::Modulo, u"modTratamientos.exe", u""},
    EntradaMenu {u"Command15", u"Command14", u"", A::FichaClinica, u"modFichaClinica.exe", u"Ficha Clientes"},
    kAcercaDe,
    kNivelesAcceso,
    kConexionRed,
    EntradaMenu {u"cmd_Aplicaciones", u"lblAplicaciones", u"", A::Ninguna, u"", u""},
    EntradaMenu {u"cmdHerramientasSpa", u"lblHerramientasSpa", u"", A::Ninguna, u"", u""},
    EntradaMenu {u"cmd_MtoFacturas", u"lblMtoFacturas", u"", A::Ninguna, u"", u""},
};

constexpr std::array kEntradasKMO {
    kCaja,
    kAgenda,
    kStock,
    kListados,
    kMantenimiento,
    kPagos,
    kConfiguracion,
    kPromociones,
    kAcercaDe,
    kNivelesAcceso,
    kConexionRed,
    EntradaMenu {u"cmdAsistencia", u"", u"", A::Modulo, u"modSoporte.exe", u"Asistencia"},
    EntradaMenu {u"cmdCondicionesUso", u"", u"", A::Modulo, u"modTerminosUso.exe", u"CondicionesUso"},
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
void BorrarPasarDatos(Entorno& e)
{
    e.conexion.execute(u"delete * from pasardatos where terminal = ?"_s, {ClavePasarDatos(e)});
}

// About: only the terminal's row with the lowest indice is dropped. Several
// rows may share that indice, so exactly one of them is picked by its row identity.
void BorrarPrimerPasarDatos(Entorno& e)
{
    const QString fila = e.conexion.backend() == Backend::PostgreSQL ? u"ctid"_s : u"rowid"_s;
    e.conexion.execute(u"delete from pasardatos where "_s + fila + u" = (select "_s + fila
                           + u" from pasardatos where terminal = ? order by indice limit 1)"_s,
                       {ClavePasarDatos(e)});
}

} // namespace

std::span<const EntradaMenu> EntradasMenu(Formulario menu)
{
    if (menu == Formulario::PrincipalKMO)
        return kEntradasKMO;
    return kEntradasPrincipal;
}

const EntradaMenu* BuscarEntrada(Formulario menu, const QString& boton)
{
    if (boton.isEmpty())
        return nullptr;
    for (const EntradaMenu& entrada : EntradasMenu(menu)) {
        if (boton == texto(entrada.botonImagen) || boton == texto(entrada.botonTexto))
            return &entrada;
    }
    return nullptr;
}

QString EjecutableCaja(const QString& tipoPrograma)
{
    return programTypeText(programTypeInfo(tipoPrograma).tillModule);
}

Lanzamiento LanzamientoAgenda(const QString& tipoPrograma, const QString& textoAgenda)
{
    if (programTypeInfo(tipoPrograma).shopAgenda)
        return {u"modCitasTienda.exe"_s, u"Agenda General"_s};
    return {u"modCitas.exe"_s, textoAgenda};
}

QString ClavePasarDatos(const Entorno& e)
{
    return e.estado.IdentificadorTerminal + e.estado.CodigoEquipo;
}

void CambiarEmpleado(Entorno& e, Formulario menu)
{
    CerrarVentanasModulos(e);
    e.ventanas.Mostrar(LoginDesdeMenu(menu, e.estado.TipoPrograma));
}

ResultadoEntrada LanzarEntrada(Entorno& e, Formulario menu, const QString& boton, const AccesoMenu& vista)
{
    const EntradaMenu* entrada = BuscarEntrada(menu, boton);
    if (entrada == nullptr || entrada->accion == A::Ninguna)
        return ResultadoEntrada::SinAccion;

    if (!vacio(entrada->acceso) && !vista.BotonHabilitado(texto(entrada->acceso))) {
        e.mensajes.show(u"Permiso denegado"_s,
                        u"El "_s + vista.TextoUsuario() + u" no tiene permisos para entrar en este modulo"_s,
                        MessageIcon::Information, MessageButtons::Ok);
        return ResultadoEntrada::Denegada;
    }

    if (entrada->accion == A::CambioEmpleado) {
        CambiarEmpleado(e, menu);
        return ResultadoEntrada::CambioEmpleado;
    }

    // Lets the pressed button repaint before the module starts.
    QCoreApplication::processEvents();

    Lanzamiento lanzamiento {texto(entrada->ejecutable),
                             vacio(entrada->leyenda) ? vista.TextoBoton(texto(entrada->botonTexto))
                                                     : texto(entrada->leyenda)};
    switch (entrada->accion) {
    case A::Caja:
        lanzamiento.ejecutable = EjecutableCaja(e.estado.TipoPrograma);
        break;
    case A::Agenda:
        lanzamiento = LanzamientoAgenda(e.estado.TipoPrograma, lanzamiento.leyenda);
        break;
    case A::FichaClinica:
        BorrarPasarDatos(e);
        break;
    case A::AcercaDe:
        BorrarPrimerPasarDatos(e);
        break;
    case A::Modulo:
    case A::CambioEmpleado:
    case A::Ninguna:
        break;
    }
    // A module that is not installed is reported; the menu stays.
    if (!e.componentes.lanzador.StartFromMenu(lanzamiento.ejecutable, lanzamiento.leyenda, e.conexion))
        return ResultadoEntrada::NoIniciada;
    return ResultadoEntrada::Lanzada;
}
