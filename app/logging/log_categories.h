#pragma once
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWindows) // the window sequence and the end of the program
Q_DECLARE_LOGGING_CATEGORY(lcExam)    // the examination window's events
Q_DECLARE_LOGGING_CATEGORY(lcRepaint) // what each frame of the examination window repaints
