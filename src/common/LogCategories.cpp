#include "common/LogCategories.h"

// Info and above are on by default: the log is the technician's record of
// the day, not a debugging aid.
Q_LOGGING_CATEGORY(lcStartup, "portalyx.startup", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDb, "portalyx.db", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCopies, "portalyx.copies", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpkeep, "portalyx.upkeep", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLogin, "portalyx.login", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMenu, "portalyx.menu", QtInfoMsg)
Q_LOGGING_CATEGORY(lcImport, "portalyx.import", QtInfoMsg)
