#include "shell_logging.h"

namespace zivra::shell {
Q_LOGGING_CATEGORY(lcShell, "zivra.shell", QtInfoMsg)
}
