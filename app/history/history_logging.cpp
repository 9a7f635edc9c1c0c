/*
 * Defines the history log category, with debug messages off by default.
 */
#include "history_logging.h"

namespace zivra {
Q_LOGGING_CATEGORY(lcHistory, "zivra.history", QtInfoMsg)
}
