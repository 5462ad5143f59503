// The cue files that the build synthesises beside the program.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "tests/support/toneanalysis.h"
#include "tests/support/wavefile.h"

namespace quadrelle::testing {
namespace {

constexpr int Rate = 44100;
// The cues, as the rules name them, and the panels' among them.
const std::vector<std::string> AllCues(quadrelle::CueNames.begin(), quadrelle::CueNames.end());
const std::vector<std::string> PanelCues(AllCues.begin(), AllCues.begin() + quadrelle::PanelCount);

WaveFile Load(const std::string& name) {
    const auto path = std::filesystem::path(QUADRELLE_CUE_DIR) / name;
    auto wave = ReadWaveFile(path.string());
    if (!wave) ADD_FAILURE() << path << " is missing or is not a 16-bit PCM WAV file";
    return wave.value_or(WaveFile{});
}

double Seconds(std::size_t samples) {
    return static_cast<double>(samples) / Rate;
}

// Past the attack, where the tone is steady enough to measure.
SampleSpan Body(const WaveFile& wave) {
    const std::size_t from = Rate / 20;
    const std::size_t length = Rate / 5;
    if (wave.samples.size() < from + length) return {};
    return SampleSpan(wave.samples).subspan(from, length);
}

double Pitch(const WaveFile& wave) {
    return DominantFrequency(Body(wave), Rate, 60.0, 2000.0);
}

// The frequency of a pure tone as bright as the samples: the steeper the
// wave, relative to its loudness, the higher. Overtones raise it far above a
// sound's pitch.
double Brightness(SampleSpan samples) {
    double slope = 0.0;
    double level = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double step = static_cast<double>(samples[i]) - samples[i - 1];
        slope += step * step;
        level += static_cast<double>(samples[i]) * samples[i];
    }
    return Rate / (2.0 * std::numbers::pi) * std::sqrt(slope / level);
}

// The names the game has its cues read ahead by are those of the files the
// build makes, a panel's being its digit followed by ".wav".
TEST(CueNames, AreThoseOfTheFilesTheBuildMakes) {
    for (std::size_t panel = 0; panel < PanelCues.size(); ++panel) {
        EXPECT_EQ(quadrelle::CueNames[panel], std::to_string(panel) + ".wav");
    }
    EXPECT_EQ(quadrelle::CueNames.back(), quadrelle::WrongCue);
    for (const std::string_view name : quadrelle::CueNames) {
        EXPECT_FALSE(Load(std::string(name)).samples.empty()) << name;
    }
}

class EveryCue : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryCue, IsMono16BitPcmAt44100WithAConsistentHeader) {
    const WaveFile wave = Load(GetParam());
    EXPECT_EQ(wave.format, 1);
    EXPECT_EQ(wave.channels, 1);
    EXPECT_EQ(wave.sampleRate, 44100u);
    EXPECT_EQ(wave.bitsPerSample, 16);
    EXPECT_EQ(wave.blockAlign, 2);
    EXPECT_EQ(wave.byteRate, 88200u);
    EXPECT_EQ(wave.dataSize, 2 * wave.samples.size());
    EXPECT_EQ(wave.fileSize, 44 + wave.dataSize) << "a header of 44 bytes, then the samples";
    EXPECT_EQ(wave.riffSize, wave.fileSize - 8);
}

// A wave that starts or stops away from zero is heard as a click.
TEST_P(EveryCue, StartsAndEndsAtRestWithoutClipping) {
    const WaveFile wave = Load(GetParam());
    ASSERT_GT(wave.samples.size(), static_cast<std::size_t>(Rate / 10));
    const SampleSpan samples(wave.samples);
    const std::size_t edge = Rate / 1000;  // 1 ms
    EXPECT_LT(PeakLevel(samples.first(1)), 0.001);
    EXPECT_LT(PeakLevel(samples.last(1)), 0.001);
    EXPECT_LT(PeakLevel(samples.first(edge)), 0.05) << "the first millisecond fades in";
    EXPECT_LT(PeakLevel(samples.last(edge)), 0.05) << "the last millisecond fades out";
    const double peak = PeakLevel(samples);
    EXPECT_GT(peak, 0.2) << "loud enough to hear beside other programs";
    EXPECT_LT(peak, 0.35) << "two cues at once, as at a cut, stay clear of full scale";
}

INSTANTIATE_TEST_SUITE_P(CueFiles, EveryCue, ::testing::ValuesIn(AllCues), [](const auto& info) {
    return info.param == quadrelle::WrongCue ? std::string("wrong")
                                             : "panel" + info.param.substr(0, 1);
});

// A panel lights for 500 ms; its tone fills nearly all of it and stops before
// the next light.
TEST(PanelCues, LastALittleUnderHalfASecond) {
    for (const std::string& name : PanelCues) {
        const WaveFile wave = Load(name);
        const double length = Seconds(wave.samples.size());
        EXPECT_GE(length, 0.4) << name;
        EXPECT_LT(length, 0.5) << name;
        const auto first = FirstLoud(wave.samples, 0.01);
        const auto last = LastLoud(wave.samples, 0.01);
        ASSERT_TRUE(first && last) << name;
        EXPECT_GT(Seconds(*last - *first), 0.35) << name << " is heard for most of its length";
    }
}

// Panels 0 to 3 sound the root, third, fifth and octave of one major chord.
TEST(PanelCues, RiseThroughTheNotesOfAMajorChord) {
    std::array<double, 4> pitch{};
    for (std::size_t i = 0; i < PanelCues.size(); ++i) pitch[i] = Pitch(Load(PanelCues[i]));
    EXPECT_GT(pitch[0], 250.0);
    EXPECT_LT(pitch[3], 1500.0);
    const std::array<double, 4> semitones{0, 4, 7, 12};
    for (std::size_t i = 1; i < pitch.size(); ++i) {
        const double interval = 12.0 * std::log2(pitch[i] / pitch[0]);
        EXPECT_NEAR(interval, semitones[i], 0.1) << PanelCues[i] << " at " << pitch[i] << " Hz";
    }
}

// The wrong press is a low buzz, rich in overtones, unlike any panel's tone.
TEST(WrongCue, IsALowHarshBuzz) {
    const WaveFile wave = Load(WrongCue);
    const double length = Seconds(wave.samples.size());
    EXPECT_GE(length, 0.3);
    EXPECT_LE(length, 1.0);
    const double pitch = Pitch(wave);
    EXPECT_LT(pitch, 150.0);
    for (const std::string& name : PanelCues) EXPECT_LT(pitch, Pitch(Load(name)) / 2) << name;
    EXPECT_GT(Brightness(Body(wave)), 4 * pitch) << "a pure low hum, not a buzz";
}

}  // namespace
}  // namespace quadrelle::testing
