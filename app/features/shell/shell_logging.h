// The shell's log category.
#pragma once

#include <QLoggingCategory>

namespace zivra::shell {
Q_DECLARE_LOGGING_CATEGORY(lcShell)
}
