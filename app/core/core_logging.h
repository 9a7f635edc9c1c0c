/*
 * Declares two logging categories that several sources can share.
 */
#pragma once

#include <QLoggingCategory>

namespace zivra {
Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcGuard)
}
