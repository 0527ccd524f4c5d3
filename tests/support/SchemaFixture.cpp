#include "SchemaFixture.h"

#include "db/SqlScript.h"

#include <QFile>

namespace SchemaFixture {

void loadScriptFile(Connection& connection, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    SqlScript::runScript(connection, QString::fromUtf8(file.readAll()));
}

} // namespace SchemaFixture
