// A cue on a stream of its own: its samples as the stream takes them, and the
// fade that ends it when the next cue cuts it off, so that the cut is not
// heard as a click.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

namespace quadrelle {

// 5 ms at the game's 44.1 kHz: too short to be heard as a fade, long enough
// that the wave comes to rest without a click.
inline constexpr int CutFadeFrames = 220;

// A cue that nothing has cut off yet.
inline constexpr std::int64_t Uncut = std::numeric_limits<std::int64_t>::max();

// Fills `out` with the cue's frames from frame `from` on: its samples as they
// are up to `fadeFrom`, then fading along half a cosine, smooth at both ends,
// to nothing over CutFadeFrames. Before frame 0, past the cue's end and past
// the fade it is silent. The stream takes the frames piece by piece, and the
// pieces join into the same sound whatever their sizes.
void cueFrames(std::span<const std::int16_t> cue, std::int64_t from, std::int64_t fadeFrom,
               std::span<std::int16_t> out);

}  // namespace quadrelle
