// The fade of a cue that the next one cuts off.
#include "sound/cutfade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <span>
#include <vector>

namespace quadrelle::testing {
namespace {

constexpr std::int16_t Loud = 20000;

// From full to nothing in CutFadeFrames frames, step by small step: a jump
// would be the very click the fade is there to avoid.
TEST(CutFade, FallsSmoothlyToSilence) {
    std::vector<std::int16_t> samples(2 * CutFadeFrames, Loud);
    int done = 0;
    fadeOut(samples, 1, done);
    EXPECT_EQ(samples.front(), Loud);
    // Half a cosine falls by at most pi/2 of its height over its length.
    const double largestStep = Loud * std::numbers::pi / (2 * CutFadeFrames) + 1;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        EXPECT_LE(samples[i], samples[i - 1]) << "frame " << i;
        EXPECT_LE(samples[i - 1] - samples[i], largestStep) << "frame " << i;
    }
    for (std::size_t i = CutFadeFrames; i < samples.size(); ++i) {
        EXPECT_EQ(samples[i], 0) << "frame " << i;
    }
}

// The mixer hands the samples over in pieces of any size: the fade goes on
// where the last piece left it, and every sample of a frame fades alike.
TEST(CutFade, IsTheSameHoweverTheSamplesComeInPieces) {
    constexpr int Channels = 2;
    std::vector<std::int16_t> wave(Channels * 3 * CutFadeFrames);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        wave[i] = static_cast<std::int16_t>(Loud * std::sin(0.05 * static_cast<double>(i / 2)));
    }
    std::vector<std::int16_t> whole = wave;
    int done = 0;
    fadeOut(whole, Channels, done);
    EXPECT_EQ(done, CutFadeFrames);
    for (std::size_t i = 0; i < whole.size(); i += Channels) EXPECT_EQ(whole[i], whole[i + 1]);

    for (const std::size_t frames : {1u, 7u, 64u, 512u}) {
        std::vector<std::int16_t> pieces = wave;
        int piecesDone = 0;
        for (std::size_t at = 0; at < pieces.size(); at += Channels * frames) {
            const std::size_t length = std::min(Channels * frames, pieces.size() - at);
            fadeOut(std::span(pieces).subspan(at, length), Channels, piecesDone);
        }
        EXPECT_EQ(pieces, whole) << "in pieces of " << frames << " frames";
    }
}

}  // namespace
}  // namespace quadrelle::testing
