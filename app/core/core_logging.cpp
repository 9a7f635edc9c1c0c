/*
 * Defines both logging categories; with NDEBUG their debug messages are off by default.
 */
#include "core_logging.h"

namespace zivra {
#ifdef NDEBUG
Q_LOGGING_CATEGORY(lcCore, "zivra.core", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGuard, "zivra.guard", QtInfoMsg)
#else
Q_LOGGING_CATEGORY(lcCore, "zivra.core")
Q_LOGGING_CATEGORY(lcGuard, "zivra.guard")
#endif
}
