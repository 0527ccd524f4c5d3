#pragma once

#include <QString>

// Names that come from outside the program (an Access file, a setting, the
// database's own catalogue) put into a statement. A name is never pasted as
// it is: its closing delimiter is doubled inside it, so that no name can end
// its quotes early and add SQL of its own.
namespace SqlNames {

// [name] in the suite's dialect ("]" doubled), which the data layer carries to
// either engine.
QString bracketed(const QString& name);

// "name" exactly as written ('"' doubled), for statements that reach the
// engine without the dialect translation.
QString quoted(const QString& name);

} // namespace SqlNames
