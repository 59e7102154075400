#pragma once
// A cue's sound as the mixer plays it: every cue file, whatever its rate,
// width and channels, is turned into frames of one format when the player
// starts, so playing a cue is only copying samples.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace sound {

inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;
inline constexpr int kMixFrameBytes = kMixChannels * static_cast<int>(sizeof(std::int16_t));

struct CuePcm {
    std::vector<std::int16_t> samples; // interleaved left, right at kMixRate

    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size()) / kMixChannels; }
};

// Reads a wave file that the cue-file check passes and converts it to the
// mix format. Returns nothing, and says why, for any other file.
std::optional<CuePcm> decodeCueFile(const QString &path, QString *why = nullptr);

} // namespace sound
