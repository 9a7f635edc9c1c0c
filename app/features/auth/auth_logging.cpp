/*
 * Defines the authentication log category, with debug messages off by default.
 */
#include "auth_logging.h"
Q_LOGGING_CATEGORY(lcAuth, "zivra.auth", QtInfoMsg)
