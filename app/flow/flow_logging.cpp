/*
 * Defines the flow's log category, with debug messages off by default.
 */
#include "flow_logging.h"
Q_LOGGING_CATEGORY(lcFlow, "zivra.flow", QtInfoMsg)
