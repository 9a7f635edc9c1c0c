/*
 * Defines the lcGold category; by default it lets warnings and above through.
 */
#include "gold_logging.h"

Q_LOGGING_CATEGORY(lcGold, "zivra.gold", QtWarningMsg)
