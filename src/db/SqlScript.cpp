#include "db/SqlScript.h"

#include "db/Connection.h"
#include "db/JetTokenizer.h"

namespace SqlScript {

QStringList splitStatements(const QString& script)
{
    QStringList statements;
    QString current;
    auto finish = [&] {
        const QString statement = current.trimmed();
        if (!statement.isEmpty())
            statements.append(statement);
        current.clear();
    };
    for (const JetToken& t : JetTokenizer::tokenize(script)) {
        if (t.kind == JetToken::Kind::Comment)
            current += QLatin1Char(' ');
        else if (t.isPunct(u";"))
            finish();
        else
            current += t.text;
    }
    finish();
    return statements;
}

void runScript(Connection& connection, const QString& script)
{
    for (const QString& statement : splitStatements(script))
        connection.execute(statement);
}

} // namespace SqlScript
