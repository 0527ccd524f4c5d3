#pragma once

#include "common/ProgramType.h"

#include <QString>

struct ProductVersion;

// What the login forms show for a program type, apart from any widget.

// The maker of the suite, first in the login's window title.
inline constexpr const char16_t* kMakerName = u"Quorvex";

// The program-type title under the logo; empty for a type without one (the
// design caption stays).
QString loginTypeTitle(ProgramType tipoPrograma);

// The name of the program type in the window title: the type table's
// loginWindowName, or the code itself when it has none.
QString windowTypeName(ProgramType tipoPrograma);

// The login's window title: the maker, the type's name, the last four
// characters of the terminal's last update date (its year) and the version as
// major.minor.revision.
QString loginWindowTitle(ProgramType tipoPrograma, const QString& fechaActualizacion,
                         const ProductVersion& version);
