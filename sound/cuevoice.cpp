/*
 * Hands out a cue piece by piece from one running position, so that a cut fades only what is still
 * to come.
 */
#include "sound/cuevoice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quadrelle {

double cutGain(std::size_t done) {
    if (done >= CutFadeFrames) return 0.0;
    return 0.5 + 0.5 * std::cos(std::numbers::pi * static_cast<double>(done) / CutFadeFrames);
}

CueVoice::CueVoice(const CueSamples* cue) : cue_(cue), end_(cue == nullptr ? 0 : cue->size()) {}

std::span<const std::int16_t> CueVoice::next(std::size_t frames) {
    piece_.resize(frames);
    for (std::int16_t& sample : piece_) {
        const std::size_t i = at_++;
        if (i >= end_) {
            sample = 0;
        } else if (i < fadeFrom_) {
            sample = (*cue_)[i];
        } else {
            sample = static_cast<std::int16_t>(std::lround((*cue_)[i] * cutGain(i - fadeFrom_)));
        }
    }
    // The view holds only until the next call refills the buffer.
    return piece_;
}

void CueVoice::cut() {
    // A second cut is ignored, as it would restart the fade at full gain.
    if (finished() || fadeFrom_ != SIZE_MAX) return;
    fadeFrom_ = at_;
    // With only 100 frames left, the cue's own end still wins.
    end_ = std::min(end_, at_ + CutFadeFrames);
}

}  // namespace quadrelle
