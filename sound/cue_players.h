#pragma once
// The examination's three sound players, one per cue, opened together
// when the examination window loads and closed with it (make the window
// their parent).

#include "exam_host.h"

#include <QObject>
#include <QString>

#include <array>

class QSoundEffect;

namespace sound {

class CuePlayers : public QObject {
    Q_OBJECT
public:
    // Opens OTO1, OTO2 and OTO3 in that order. A refused file is reported
    // on standard error once; the cue then plays the game's own sound.
    explicit CuePlayers(QObject *parent = nullptr);

    // Starts the cue again from its beginning and returns at once. Without
    // an audio device nothing is heard and nothing waits.
    void play(exam::Cue cue);

    // The absolute path of the file the cue plays; empty when it has none.
    QString source(exam::Cue cue) const;

private:
    static constexpr std::size_t kCueCount = 3;
    std::array<QSoundEffect *, kCueCount> m_players{}; // children; null when the cue is silent
    std::array<QString, kCueCount> m_sources;
};

} // namespace sound
