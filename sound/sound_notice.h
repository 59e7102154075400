#pragma once
// What the sound tells the player on standard error: a kind and its values.
// The game words it in its language (app/sound_notices.h) and hands those
// words to its cue players, with the language their process speaks.

#include <QString>

#include <functional>

namespace sound {

struct SoundNotice {
    enum class Kind {
        FileNotUsed, // `detail`: the file and why it is refused
        Silent,      // no sound, for `loss`: the game goes on silently
        Back,        // the sound is back
    };
    enum class Loss {
        NoServer,            // no sound server is running
        ServerDoesNotAnswer, // the cue player never said it is ready
        PlayerStuck,         // the cue player stopped saying it is alive
        PlayerStopped,       // the cue player ended, saying nothing
        NoSocket,            // `detail`: the system's reason
        CannotStart,         // `program`, `detail`: the system's reason
        PlayerSaid,          // `detail`: the cue player's own line, in the game's language
    };
    Kind kind = Kind::Back;
    Loss loss = Loss::NoServer;
    QString detail{};
    QString program{};
};

struct SoundTalk {
    // The notice as the player reads it; none: its kind and values, unworded.
    std::function<QString(const SoundNotice &)> words;
    // The language of the cue player's own lines (cue_player_words.h): "ja" or "en".
    QString language = QStringLiteral("ja");
};

} // namespace sound
