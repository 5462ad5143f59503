// A cue as its stream takes it: lead silence, its samples, the fade of a cut.
#include "sound/cutfade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <span>
#include <vector>

namespace quadrelle::testing {
namespace {

constexpr std::int16_t Loud = 20000;

std::vector<std::int16_t> Wave(std::size_t frames) {
    std::vector<std::int16_t> wave(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        wave[i] = static_cast<std::int16_t>(Loud * std::sin(0.05 * static_cast<double>(i)));
    }
    return wave;
}

std::vector<std::int16_t> Frames(std::span<const std::int16_t> cue, std::int64_t from,
                                 std::int64_t fadeFrom, std::size_t count) {
    std::vector<std::int16_t> out(count, Loud);
    cueFrames(cue, from, fadeFrom, out);
    return out;
}

// From full to nothing in CutFadeFrames frames, step by small step: a jump
// would be the very click the fade is there to avoid.
TEST(CueFrames, FadeFallsSmoothlyToSilence) {
    const std::vector<std::int16_t> level(4 * CutFadeFrames, Loud);
    const auto out = Frames(level, 0, CutFadeFrames, level.size());
    EXPECT_EQ(out[CutFadeFrames - 1], Loud);
    EXPECT_EQ(out[CutFadeFrames], Loud) << "the fade begins at full level";
    // Half a cosine falls by at most pi/2 of its height over its length.
    const double largestStep = Loud * std::numbers::pi / (2 * CutFadeFrames) + 1;
    for (std::size_t i = 1; i < out.size(); ++i) {
        EXPECT_LE(out[i], out[i - 1]) << "frame " << i;
        EXPECT_LE(out[i - 1] - out[i], largestStep) << "frame " << i;
    }
    for (std::size_t i = 2 * CutFadeFrames; i < out.size(); ++i) {
        EXPECT_EQ(out[i], 0) << "frame " << i;
    }
}

struct Span {
    std::int64_t from;
    std::int64_t fadeFrom;
    // What frame `from + i` holds: the cue's sample, silence, or a faded one.
    std::int64_t firstSound;  // first frame that is the cue's own sample
    std::int64_t endOfSound;  // first frame that is silent again
};

void PrintTo(const Span& s, std::ostream* out) {
    *out << "from " << s.from << ", fading from " << s.fadeFrom;
}

class CueFramesSpan : public ::testing::TestWithParam<Span> {};

constexpr std::int64_t CueLength = 1000;

// Where the cue's samples, the fade and silence lie, for a cue of CueLength
// frames read from `from` on.
TEST_P(CueFramesSpan, HoldsTheCueWhereItSounds) {
    const Span& s = GetParam();
    const auto cue = Wave(CueLength);
    const auto out = Frames(cue, s.from, s.fadeFrom, 2000);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::int64_t frame = s.from + static_cast<std::int64_t>(i);
        if (frame < s.firstSound || frame >= s.endOfSound) {
            EXPECT_EQ(out[i], 0) << "frame " << frame << " is silent";
        } else if (frame < s.fadeFrom) {
            EXPECT_EQ(out[i], cue[static_cast<std::size_t>(frame)]) << "frame " << frame;
        } else {
            EXPECT_LE(std::abs(out[i]), std::abs(cue[static_cast<std::size_t>(frame)]))
                << "frame " << frame << " fades";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CueFrames, CueFramesSpan,
                         ::testing::Values(
                             // Uncut: the cue whole, then silence.
                             Span{0, Uncut, 0, CueLength},
                             // Behind lead silence, as a stream starts it.
                             Span{-220, Uncut, 0, CueLength},
                             // Cut well inside: the fade, then silence long before the cue's end.
                             Span{0, 300, 0, 300 + CutFadeFrames},
                             // Cut near its end: the cue ends before the fade would.
                             Span{0, CueLength - 50, 0, CueLength},
                             // Taken up from the middle, already past a cut.
                             Span{500, 400, 0, 400 + CutFadeFrames}));

// The stream takes the frames in pieces of any size: the pieces join into
// the very frames it would take at once.
TEST(CueFrames, AreTheSameHoweverTheStreamTakesThem) {
    const auto cue = Wave(CueLength);
    const std::int64_t from = -100;
    const std::int64_t fadeFrom = 600;
    const auto whole = Frames(cue, from, fadeFrom, 1500);
    for (const std::size_t piece : {1u, 7u, 64u, 220u, 512u}) {
        std::vector<std::int16_t> pieces(whole.size());
        for (std::size_t at = 0; at < pieces.size(); at += piece) {
            const std::size_t length = std::min(piece, pieces.size() - at);
            cueFrames(cue, from + static_cast<std::int64_t>(at), fadeFrom,
                      std::span(pieces).subspan(at, length));
        }
        EXPECT_EQ(pieces, whole) << "in pieces of " << piece << " frames";
    }
}

}  // namespace
}  // namespace quadrelle::testing
