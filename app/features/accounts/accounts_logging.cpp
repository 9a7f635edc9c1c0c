/*
 * Defines the accounts logging category, which by default drops messages below info level.
 */
#include "accounts_logging.h"

namespace zivra::accounts {
Q_LOGGING_CATEGORY(lcAccounts, "zivra.accounts", QtInfoMsg)
}
