/*
 * Defines the gift pages' log category, silent below warnings by default.
 */
#include "gifts_logging.h"

Q_LOGGING_CATEGORY(lcGifts, "zivra.gifts", QtWarningMsg)
