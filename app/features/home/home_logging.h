/*
 * Declares the logging category that the home's sources share.
 */
#pragma once

#include <QLoggingCategory>

namespace zivra::home {
Q_DECLARE_LOGGING_CATEGORY(lcHome)
}
