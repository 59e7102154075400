#pragma once
// The cues as the sound tests' tools speak of them to the people who read
// their output and write their arguments: by what the cue is for. The
// game's dump and log keep the designer's names (exam/designer_names.h).

#include "exam/exam_host.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace cuetest {

inline constexpr std::array<std::pair<exam::Cue, std::string_view>, exam::kCues.size()> kCueRoles{{
    {exam::Cue::Collision, "Collision"},
    {exam::Cue::Erase, "Erase"},
    {exam::Cue::Deflect, "Deflect"},
}};

inline std::string_view roleName(exam::Cue cue)
{
    return kCueRoles[static_cast<std::size_t>(cue)].second;
}

inline std::optional<exam::Cue> cueWithRole(std::string_view name)
{
    for (const auto &[cue, role] : kCueRoles)
        if (role == name)
            return cue;
    return std::nullopt;
}

} // namespace cuetest
