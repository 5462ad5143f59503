/*
 * Works out each frame from its position in the cue alone, with no state kept between calls.
 */
#include "sound/cutfade.h"

#include <cmath>
#include <numbers>

namespace quadrelle {

void cueFrames(std::span<const std::int16_t> cue, std::int64_t from, std::int64_t fadeFrom,
               std::span<std::int16_t> out) {
    const auto length = static_cast<std::int64_t>(cue.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::int64_t frame = from + static_cast<std::int64_t>(i);
        // Negative frames must be ruled out first: with fadeFrom at Uncut, frame -2 would overflow
        // the subtraction.
        if (frame < 0 || frame >= length || frame - fadeFrom >= CutFadeFrames) {
            out[i] = 0;
        } else if (frame < fadeFrom) {
            out[i] = cue[static_cast<std::size_t>(frame)];
        } else {
            const double faded = static_cast<double>(frame - fadeFrom) / CutFadeFrames;
            // Halfway, 110 frames in, the gain is 0.5, so a sample of 1000 becomes 500.
            const double gain = 0.5 + 0.5 * std::cos(std::numbers::pi * faded);
            out[i] =
                static_cast<std::int16_t>(std::lround(cue[static_cast<std::size_t>(frame)] * gain));
        }
    }
}

}  // namespace quadrelle
