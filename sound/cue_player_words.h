#pragma once
// What the cue player process says, in the language the game hands it
// (POMURU_CUES_LANGUAGE, "ja" or "en"; run by hand, the desktop's): why
// its sound is lost, told to the game, which relays it as it is, and the
// one line it prints when it is run by hand. Its own small table: the
// process carries no translation.

#include <string>

namespace sound {

enum class CueLoss {
    LibraryCannotStart,
    NoServer,           // with the server's reason
    ServerWentAway,     // with the server's reason
    StreamFailed,       // with the server's reason
    CannotMakeStream,   // with the server's reason
    CannotOpenStream,   // with the server's reason
    StreamTakesNoSound, // with the server's reason
    StreamNotStarted,
    StreamStopped,
};

enum class CueLanguage { Japanese, English };

// The language named by POMURU_CUES_LANGUAGE, or by the desktop's
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG as the game reads them: Japanese
// for ja, C, POSIX or none, English for any other.
CueLanguage cueLanguageFromEnvironment();
// The name the game hands the player in POMURU_CUES_LANGUAGE.
const char *cueLanguageName(CueLanguage language);

// `loss` in `language`, `detail` (the server's own words) after it.
std::string cueLossLine(CueLoss loss, const std::string &detail, CueLanguage language);
// Printed when pomuru-cues is run by hand.
std::string notRunByHandLine(CueLanguage language);

} // namespace sound
