/*
 * Declares the log category that the sources here share.
 */
#pragma once

#include <QLoggingCategory>

namespace state {
Q_DECLARE_LOGGING_CATEGORY(lcState)
}
