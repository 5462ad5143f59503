// A cue file decoded as the game's outputs play it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace quadrelle {

// The cue files' own format, which both outputs play: 16-bit mono at
// CueRate; the sound server spreads the one channel over the speakers.
inline constexpr int CueRate = 44100;
using CueSamples = std::vector<std::int16_t>;

// The cue file at `path`, if it can be a cue (ReadCueFile), decoded and
// converted to the cues' format; null if it cannot be played.
std::unique_ptr<const CueSamples> DecodeCue(const std::filesystem::path& path);

}  // namespace quadrelle
