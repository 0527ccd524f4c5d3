#include "components/NumeroTerminal.h"

#include "common/RunState.h"
#include "db/Connection.h"

using namespace Qt::StringLiterals;

QString NumeroTerminal(Connection& connection, const RunState& state)
{
    const QueryResult r = connection.query(
        u"Select terminal from opciones_terminal where identificador = ?"_s, {state.IdentificadorTerminal});
    if (r.isEmpty())
        return {};
    return r.value(0, u"terminal"_s).toString();
}
