/*
 * Defines the form engine's logging category, which drops debug messages by default.
 */
#include "forms_logging.h"
Q_LOGGING_CATEGORY(lcForms, "zivra.forms", QtInfoMsg)
