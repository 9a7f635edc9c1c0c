/*
 * Defines the payees log category, which passes warnings and above by default.
 */
#include "payees_logging.h"

Q_LOGGING_CATEGORY(lcPayees, "zivra.payees", QtWarningMsg)
