// A cue as one stream of the speaker plays it: the cue's samples piece by
// piece as the sound server asks for them, and, once the next cue cuts it
// off, a fade; after it, silence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sound/cuefile.h"

namespace quadrelle {

// 5 ms at the game's 44.1 kHz: too short to be heard as a fade, long enough
// that the wave comes to rest without a click.
inline constexpr std::size_t CutFadeFrames = CueRate / 200;

// The gain `done` frames into the cut's fade: half a cosine from 1 to 0,
// smooth at both ends.
double cutGain(std::size_t done);

class CueVoice {
public:
    // A voice that has never sounded.
    CueVoice() = default;
    explicit CueVoice(const CueSamples* cue);

    // The next `frames` of the voice: the cue, faded from a cut on, then
    // silence.
    std::span<const std::int16_t> next(std::size_t frames);
    // The frames not yet given fade out over CutFadeFrames; silence follows.
    void cut();
    // Whether the cue has been given to its end, or its fade's.
    bool finished() const { return at_ >= end_; }
    // The frames of silence given since the last sound; without bound for
    // a voice that has never sounded.
    std::size_t silence() const { return cue_ == nullptr ? SIZE_MAX : at_ - std::min(at_, end_); }

private:
    const CueSamples* cue_ = nullptr;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    std::size_t fadeFrom_ = SIZE_MAX;
    std::vector<std::int16_t> piece_;
};

}  // namespace quadrelle
