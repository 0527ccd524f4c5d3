#include "db/SqlNames.h"

using namespace Qt::StringLiterals;

namespace SqlNames {

QString bracketed(const QString& name)
{
    return u'[' + QString(name).replace(u"]"_s, u"]]"_s) + u']';
}

QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u"\""_s, u"\"\""_s) + u'"';
}

} // namespace SqlNames
