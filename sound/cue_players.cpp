#include "cue_players.h"

#include "cue_files.h"
#include "sound_log.h"

#include <QDir>
#include <QSoundEffect>
#include <QUrl>

namespace sound {

namespace {

constexpr std::array kCues{exam::Cue::OTO1, exam::Cue::OTO2, exam::Cue::OTO3};

std::size_t indexOf(exam::Cue cue)
{
    return static_cast<std::size_t>(cue);
}

} // namespace

CuePlayers::CuePlayers(QObject *parent)
    : QObject(parent)
{
    static_assert(kCues.size() == kCueCount);
    const QDir local = QDir::current();
    const QDir defaults = defaultCueDirectory();
    for (const exam::Cue cue : kCues) {
        const CueFile file = resolveCueFile(cueFileName(cue), local, defaults);
        for (const QString &refusal : file.refusals)
            qCWarning(lcSound).noquote() << "Sound file not used:" << refusal;
        const std::size_t i = indexOf(cue);
        m_sources[i] = file.path;
        if (file.path.isEmpty())
            continue;
        qCDebug(lcSound).noquote() << cuePlayerName(cue) << "plays" << file.path;
        m_players[i] = new QSoundEffect(this);
        m_players[i]->setSource(QUrl::fromLocalFile(file.path));
    }
}

void CuePlayers::play(exam::Cue cue)
{
    QSoundEffect *player = m_players[indexOf(cue)];
    if (!player)
        return;
    // Stop first so a cue that is still sounding starts over from its
    // beginning. What the old play already handed to the sound server
    // (tens of ms, up to about 0.15 s) may still come out before it.
    player->stop();
    player->play();
}

QString CuePlayers::source(exam::Cue cue) const
{
    return m_sources[indexOf(cue)];
}

} // namespace sound
