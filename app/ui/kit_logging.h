/*
 * Declares the lcUi log category for the sources that include it.
 */
#pragma once

#include <QtCore/QLoggingCategory>

namespace zivra {
Q_DECLARE_LOGGING_CATEGORY(lcUi)
}
