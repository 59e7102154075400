/*
 * Defines the log categories, each quiet below warnings by default.
 */
#include "app/logging/log_categories.h"

Q_LOGGING_CATEGORY(lcWindows, "pomuru.windows", QtWarningMsg)
Q_LOGGING_CATEGORY(lcExam, "pomuru.exam", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRepaint, "pomuru.repaint", QtWarningMsg)
