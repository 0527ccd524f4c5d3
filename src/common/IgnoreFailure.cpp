#include "common/IgnoreFailure.h"

#include <QString>

void logIgnoredFailure(const QLoggingCategory& category, const char* why, const std::exception& failure)
{
    qCWarning(category).noquote().nospace() << why << " (" << QString::fromUtf8(failure.what()) << ')';
}
