/*
 * Defines the "zivra.ui" log category, with debug messages off by default.
 */
#include "kit_logging.h"

namespace zivra {
Q_LOGGING_CATEGORY(lcUi, "zivra.ui", QtInfoMsg)
}
