#pragma once

#include <QLoggingCategory>

// The program's logging categories, one per floor of the program, named
// "portalyx.<floor>". Everything a technician needs to understand a day goes
// through them (qCInfo, qCWarning, qCCritical); QT_LOGGING_RULES changes the
// detail. Never log a password or a customer's data.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
Q_DECLARE_LOGGING_CATEGORY(lcDb)
Q_DECLARE_LOGGING_CATEGORY(lcCopies)
Q_DECLARE_LOGGING_CATEGORY(lcUpkeep)
Q_DECLARE_LOGGING_CATEGORY(lcLogin)
Q_DECLARE_LOGGING_CATEGORY(lcMenu)
Q_DECLARE_LOGGING_CATEGORY(lcImport)
