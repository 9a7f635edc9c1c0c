/*
 * Defines the transfers' logging category, with debug messages off by default.
 */
#include "transfers_logging.h"

Q_LOGGING_CATEGORY(lcTransfers, "zivra.transfers", QtInfoMsg)
