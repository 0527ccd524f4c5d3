#pragma once

#include "common/ProductInfo.h"
#include "common/ProgramType.h"

#include <QHash>
#include <QString>

#include <optional>

// How the menus present themselves for each program type. Plain values, no
// widgets: the forms read their controls into these structures, apply the
// rules and write the result back.

// Position (1/1440 inch, inside the entry grid Frame7) and visibility of one
// button of the full menu's entry grid.
struct ButtonCell
{
    double Left = 0;
    double Top = 0;
    bool Visible = true;

    bool operator==(const ButtonCell&) const = default;
};
// The grid's buttons by object name.
using MenuGridLayout = QHash<QString, ButtonCell>;

// The picture and caption buttons of every pair that PantallaKMO moves or hides.
inline constexpr const char16_t* kGridButtonsKMO[] = {
    u"cmd_Agenda",  u"lblAgenda",         u"cmd_Bonos",        u"lblBonos",          u"Command2",
    u"Command1",    u"cmd_Comisiones",    u"lblComisiones",    u"cmd_Pagos",         u"lblPagos",
    u"cmd_Stock",   u"lblStock",          u"cmdPromociones",   u"lblPromociones",    u"cmd_Acercade",
    u"lblAcercade", u"cmd_NivelesAcceso", u"lblNivelesAcceso", u"cmd_Configuracion", u"lblConfiguracion",
};

// True for the retail types that rearrange the full menu's grid (the type
// table's menuGrid is not Full).
bool usesKmoScreen(ProgramType tipoPrograma);

// The retail rearrangement of the full menu's grid. `grid` must hold every
// button of kGridButtonsKMO. The grid stays compact: the type table's
// menuGrid may also take away the appointment book and the SMS entry
// (SUPERMERCADO) or the SMS entry (PANADERIA, ZAPATERIA); vouchers and
// commissions are hidden for every retail type.
void PantallaKMO(MenuGridLayout& grid, ProgramType tipoPrograma);

// The subtitle Label4 of the full menu; nullopt keeps the design text.
std::optional<QString> typeSubtitle(ProgramType tipoPrograma);

enum class MenuClinicalHistory
{
    None,
    Record, // Command14 / Command15 "Historia Clinica"
    Treatments, // Command16 / Command17 "Historias clinicas  /  Tratamientos"
};
MenuClinicalHistory clinicalHistoryForType(ProgramType tipoPrograma);

// "Terminal: " + name, then " - Usuario: " + user when there is a user.
QString userTextPrincipal(const QString& terminalName, const QString& user);
// The reduced menu's label text with every "XXX" replaced by the user, or by
// "Director" when there is none.
QString userTextKMO(const QString& designText, const QString& user);

// major.minor.revision
QString dottedVersion(const ProductVersion& version);
// The full menu's window caption: edition title and version.
QString titlePrincipal(ProgramType tipoPrograma, const ProductVersion& version);
// The reduced menu's window caption: edition title, the year of the last
// update (the last four characters of the date) and the version.
QString titlePrincipalKMO(ProgramType tipoPrograma, const QString& fechaActualizacion,
                          const ProductVersion& version);
