/*
 * Defines the pomuru.sound logging category, which leaves debug lines off by default.
 */
#include "sound/sound_log.h"

namespace sound {
Q_LOGGING_CATEGORY(lcSound, "pomuru.sound", QtInfoMsg)
} // namespace sound
