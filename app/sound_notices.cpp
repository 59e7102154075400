/*
 * Turns a sound notice into one sentence for the player, every fixed text being looked up under
 * the same translation context. soundNotice() picks the sentence by the notice's kind and, for
 * silence, puts the reason from loss() inside it. soundTalk() wraps this in a callback and pairs
 * it with a language code.
 */
#include "app/sound_notices.h"

namespace app {

namespace {

using Notice = sound::SoundNotice;

QString text(const char *source, const QTranslator *english)
{
    return gameText("app::SoundNotices", source, english);
}

QString loss(const Notice &notice, const QTranslator *english)
{
    // The fixed texts are only marked for the translation tools here; the lookup happens in text()
    // at run time.
    switch (notice.loss) {
    case Notice::Loss::NoServer:
        return text(QT_TRANSLATE_NOOP("app::SoundNotices", "音のサーバーが動いていません"), english);
    case Notice::Loss::ServerDoesNotAnswer:
        return text(QT_TRANSLATE_NOOP("app::SoundNotices", "音のサーバーが答えません"), english);
    case Notice::Loss::PlayerStuck:
        return text(QT_TRANSLATE_NOOP("app::SoundNotices", "効果音のプレーヤーが動かなくなりました"), english);
    case Notice::Loss::PlayerStopped:
        return text(QT_TRANSLATE_NOOP("app::SoundNotices", "効果音のプレーヤーが終わりました"), english);
    case Notice::Loss::NoSocket:
        return text(QT_TRANSLATE_NOOP("app::SoundNotices", "効果音のプレーヤーへのソケットを作れません：%1"), english)
            .arg(notice.detail);
    case Notice::Loss::CannotStart:
        // Both values go in with one arg() call, so a "%2" within the program's name is not taken
        // for a placeholder.
        return text(QT_TRANSLATE_NOOP("app::SoundNotices", "%1 を起動できません：%2"), english)
            .arg(notice.program, notice.detail);
    // The player's own words are passed on untranslated, by the return below the switch.
    case Notice::Loss::PlayerSaid:
        break;
    }
    return notice.detail;
}

} // namespace

QString soundNotice(const Notice &notice, const QTranslator *english)
{
    switch (notice.kind) {
    case Notice::Kind::FileNotUsed:
        return text(QT_TRANSLATE_NOOP("app::SoundNotices", "使わない効果音のファイル：%1"), english).arg(notice.detail);
    case Notice::Kind::Silent:
        return text(QT_TRANSLATE_NOOP("app::SoundNotices",
                                      "音が出ません（%1）：ゲームは音なしで続け、音が戻ったらまた鳴らします。"),
                    english)
            .arg(loss(notice, english));
    case Notice::Kind::Back:
        break;
    }
    return text(QT_TRANSLATE_NOOP("app::SoundNotices", "音が戻りました。"), english);
}

sound::SoundTalk soundTalk(Language language, const QTranslator *english)
{
    // The callback holds the bare translator pointer, so the translator must live as long as the
    // callback may be called. The language chooses only the code; the wording follows the
    // translator.
    return {[english](const Notice &notice) { return soundNotice(notice, english); },
            language == Language::English ? QStringLiteral("en") : QStringLiteral("ja")};
}

} // namespace app
