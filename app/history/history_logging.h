/*
 * Declares the log category that the history code writes to.
 */
#pragma once

#include <QLoggingCategory>

namespace zivra {
Q_DECLARE_LOGGING_CATEGORY(lcHistory)
}
