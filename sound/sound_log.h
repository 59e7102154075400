#pragma once
// Log of the sound cues. Warnings (a cue file that is refused) reach
// standard error; the debug lines (which file each cue plays) are shown
// with QT_LOGGING_RULES="pomuru.sound.debug=true".

#include <QLoggingCategory>

namespace sound {
Q_DECLARE_LOGGING_CATEGORY(lcSound)
} // namespace sound
