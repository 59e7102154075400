/*
 * Picks the language from the environment and builds the player's lines from a fixed table of
 * Japanese and English pairs. A loss is looked up by its enum value, so the table's order must
 * follow CueLoss.
 */
#include "sound/cue_player_words.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace sound {

namespace {

struct Words {
    const char *japanese;
    const char *english;
};

// Indexed by CueLoss.
constexpr std::array<Words, 9> kLosses{{
    {"音のライブラリーを始められません", "the sound library cannot start"},
    {"音のサーバーがありません", "no sound server"},
    {"音のサーバーがいなくなりました", "the sound server went away"},
    {"音のストリームが失敗しました", "the sound stream failed"},
    {"音のストリームを作れません", "cannot make a sound stream"},
    {"音のストリームを開けません", "cannot open a sound stream"},
    {"音のストリームが音を受け取りません", "the sound stream takes no sound"},
    {"音のサーバーがストリームを始めません", "the sound server does not start the stream"},
    {"音のストリームが止まりました", "the sound stream stopped playing"},
}};

constexpr Words kNotRunByHand{"pomuru-cues はゲームが起動します。手で実行するものではありません",
                              "pomuru-cues is started by the game; it is not run by hand"};

const char *in(const Words &words, CueLanguage language)
{
    return language == CueLanguage::Japanese ? words.japanese : words.english;
}

// Keeps only what stands before the first separator: "ja_JP.UTF-8" gives "ja", and the list
// "en_US:ja" gives "en", so later entries of a list are not considered.
CueLanguage languageNamed(std::string_view name)
{
    name = name.substr(0, name.find_first_of(":_.-@"));
    return name.empty() || name == "ja" || name == "C" || name == "POSIX" ? CueLanguage::Japanese
                                                                           : CueLanguage::English;
}

} // namespace

CueLanguage cueLanguageFromEnvironment()
{
    // The first variable that is set and not empty decides alone; LANGUAGE=en wins over LC_ALL=C.
    for (const char *variable : {"POMURU_CUES_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char *value = std::getenv(variable); value && *value)
            return languageNamed(value);
    return CueLanguage::Japanese;
}

const char *cueLanguageName(CueLanguage language)
{
    // Both names must read back through languageNamed as the same language.
    return language == CueLanguage::Japanese ? "ja" : "en";
}

std::string cueLossLine(CueLoss loss, const std::string &detail, CueLanguage language)
{
    // at() throws for a loss without a row, so a new CueLoss needs its words at the same position.
    std::string line = in(kLosses.at(static_cast<std::size_t>(loss)), language);
    if (!detail.empty())
        line += (language == CueLanguage::Japanese ? "：" : ": ") + detail;
    return line;
}

std::string notRunByHandLine(CueLanguage language) { return in(kNotRunByHand, language); }

} // namespace sound
