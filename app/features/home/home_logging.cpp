/*
 * Defines the home's logging category, with debug messages off by default.
 */
#include "home_logging.h"

namespace zivra::home {
Q_LOGGING_CATEGORY(lcHome, "zivra.home", QtInfoMsg)
}
