/*
 * Lets any source file log through the category defined in accounts_logging.cpp.
 */
#pragma once

#include <QLoggingCategory>

namespace zivra::accounts {
Q_DECLARE_LOGGING_CATEGORY(lcAccounts)
}
