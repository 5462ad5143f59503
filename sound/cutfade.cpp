#include "sound/cutfade.h"

#include <cmath>
#include <numbers>

namespace quadrelle {

void fadeOut(std::span<std::int16_t> samples, int channels, int& done) {
    const std::size_t width = channels > 0 ? static_cast<std::size_t>(channels) : 1;
    for (std::size_t frame = 0; frame * width < samples.size(); ++frame) {
        const double gain = done < CutFadeFrames
                                ? 0.5 + 0.5 * std::cos(std::numbers::pi * done / CutFadeFrames)
                                : 0.0;
        for (std::size_t i = frame * width; i < (frame + 1) * width && i < samples.size(); ++i) {
            samples[i] = static_cast<std::int16_t>(std::lround(samples[i] * gain));
        }
        if (done < CutFadeFrames) ++done;
    }
}

}  // namespace quadrelle
