// A cue as one stream plays it, piece by piece, and its cut: no sound server.
#include "sound/cuevoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <vector>

namespace quadrelle::testing {
namespace {

constexpr std::int16_t Loud = 20000;
constexpr std::size_t CueFrames = 5000;

CueSamples sineCue() {
    CueSamples cue(CueFrames);
    for (std::size_t i = 0; i < cue.size(); ++i) {
        cue[i] = static_cast<std::int16_t>(Loud * std::sin(0.05 * static_cast<double>(i)));
    }
    return cue;
}

// `total` frames of a voice, asked for `piece` frames at a time, cut once
// `cutAfter` frames have been given.
std::vector<std::int16_t> play(CueVoice& voice, std::size_t total, std::size_t piece,
                               std::size_t cutAfter = SIZE_MAX) {
    std::vector<std::int16_t> given;
    while (given.size() < total) {
        if (given.size() == cutAfter) voice.cut();
        std::size_t asked = std::min(piece, total - given.size());
        if (given.size() < cutAfter) asked = std::min(asked, cutAfter - given.size());
        const auto next = voice.next(asked);
        EXPECT_EQ(next.size(), asked);
        given.insert(given.end(), next.begin(), next.end());
    }
    return given;
}

// Half a cosine from 1 to 0, in small steps: a jump would be the very click
// the fade is there to avoid.
TEST(CutGain, FallsSmoothlyFromFullToSilence) {
    EXPECT_DOUBLE_EQ(cutGain(0), 1.0);
    EXPECT_DOUBLE_EQ(cutGain(CutFadeFrames), 0.0);
    EXPECT_DOUBLE_EQ(cutGain(10 * CutFadeFrames), 0.0);
    const double largestStep = std::numbers::pi / (2 * CutFadeFrames);
    for (std::size_t i = 1; i <= CutFadeFrames; ++i) {
        EXPECT_LE(cutGain(i), cutGain(i - 1)) << i;
        EXPECT_LE(cutGain(i - 1) - cutGain(i), largestStep) << i;
    }
}

class VoiceInPieces : public ::testing::TestWithParam<std::size_t> {};

// Uncut, a voice gives its cue sample for sample and then silence, however
// the server asks for it, and counts the silence it gave.
TEST_P(VoiceInPieces, GivesTheCueWholeThenSilence) {
    const CueSamples cue = sineCue();
    CueVoice voice(&cue);
    EXPECT_EQ(voice.silence(), 0u);
    const std::vector<std::int16_t> given = play(voice, CueFrames + 1000, GetParam());
    EXPECT_TRUE(std::equal(cue.begin(), cue.end(), given.begin()));
    for (std::size_t i = CueFrames; i < given.size(); ++i) ASSERT_EQ(given[i], 0) << i;
    EXPECT_TRUE(voice.finished());
    EXPECT_EQ(voice.silence(), 1000u);
}

INSTANTIATE_TEST_SUITE_P(CueVoice, VoiceInPieces, ::testing::Values(1, 7, 220, 2646, 100000));

struct Cut {
    std::size_t after;  // frames given before the cut
    std::size_t piece;  // frames asked for at a time
};

void PrintTo(const Cut& cut, std::ostream* out) {
    *out << "cut after " << cut.after << " frames, in pieces of " << cut.piece;
}

class CutVoice : public ::testing::TestWithParam<Cut> {};

// A cut leaves what was given as it was; the cue goes on from there, sample
// for sample, under a falling gain, and then falls silent.
TEST_P(CutVoice, FadesOnFromWhereItWas) {
    const Cut& cut = GetParam();
    const CueSamples cue = sineCue();
    CueVoice voice(&cue);
    const std::vector<std::int16_t> given = play(voice, CueFrames + 1000, cut.piece, cut.after);
    const std::size_t end = std::min(cut.after + CutFadeFrames, CueFrames);
    for (std::size_t i = 0; i < given.size(); ++i) {
        const double expected = i >= end        ? 0.0
                                : i < cut.after ? cue[i]
                                                : cue[i] * cutGain(i - cut.after);
        ASSERT_NEAR(given[i], expected, 0.5) << "frame " << i;
    }
    EXPECT_TRUE(voice.finished());
    EXPECT_EQ(voice.silence(), given.size() - end);
}

INSTANTIATE_TEST_SUITE_P(CueVoice, CutVoice,
                         ::testing::Values(Cut{0, 64}, Cut{1, 1}, Cut{2646, 441}, Cut{2646, 5000},
                                           // Within the fade's length of the end, and past it.
                                           Cut{4900, 13}, Cut{5000, 100}, Cut{5500, 64}));

// A second cut changes nothing, and a voice that never sounded gives silence
// and holds no sound.
TEST(CueVoice, CutsOnceAndAVoiceOfNothingIsSilent) {
    const CueSamples cue = sineCue();
    CueVoice once(&cue);
    CueVoice twice(&cue);
    const std::vector<std::int16_t> first = play(once, 2000, 1000, 1000);
    std::vector<std::int16_t> second;
    for (const std::size_t frames : {1000, 50, 950}) {
        const auto next = twice.next(frames);
        second.insert(second.end(), next.begin(), next.end());
        twice.cut();
    }
    EXPECT_EQ(second, first);
    CueVoice none;
    EXPECT_TRUE(none.finished());
    EXPECT_EQ(none.silence(), SIZE_MAX);
    const auto silent = none.next(100);
    EXPECT_EQ(silent.size(), 100u);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace
}  // namespace quadrelle::testing
