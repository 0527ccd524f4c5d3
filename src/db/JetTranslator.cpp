#include "db/JetTranslator.h"

// Placeholder until the tokenizer-based translator lands: sends statements unchanged.
namespace JetTranslator {

QString translate(const QString& jetSql, Backend)
{
    return jetSql;
}

bool parseAlterColumn(const QString&, AlterColumn&)
{
    return false;
}

QString columnType(const QString& jetType, Backend)
{
    return jetType;
}

} // namespace JetTranslator
