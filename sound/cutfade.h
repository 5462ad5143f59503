// A cue cut off by the next one is not stopped dead, which is heard as a
// click, but faded out over a few milliseconds while the next one starts.
#pragma once

#include <cstdint>
#include <span>

namespace quadrelle {

// 5 ms at the game's 44.1 kHz: too short to be heard as a fade, long enough
// that the wave comes to rest without a click.
inline constexpr int CutFadeFrames = 220;

// Fades out a cue's samples, interleaved `channels` to a frame, as the mixer
// hands them over piece by piece: `done` counts the frames of the fade gone
// by, and advances. The gain falls along half a cosine, smooth at both ends;
// past the fade the samples fall silent.
void fadeOut(std::span<std::int16_t> samples, int channels, int& done);

}  // namespace quadrelle
