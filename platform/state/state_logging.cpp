/*
 * Defines the log category "zivra.state", which reports from info level upwards.
 */
#include "state_logging.h"

namespace state {
Q_LOGGING_CATEGORY(lcState, "zivra.state", QtInfoMsg)
}
