#pragma once
// What the sound tells the player (sound/sound_notice.h), worded in the
// game's language, and that language handed to the cue player process for
// its own lines, which the game relays as they are.

#include "app/settings/game_language.h"
#include "sound/sound_notice.h"

namespace app {

// The words of `language`, the one the game speaks: of the translation
// installed in the application, or of `english` when it is given (it
// outlives the players).
sound::SoundTalk soundTalk(Language language, const QTranslator *english = nullptr);

// One notice in the language of `english` when given, otherwise of the
// translation installed.
QString soundNotice(const sound::SoundNotice &notice, const QTranslator *english = nullptr);

} // namespace app
