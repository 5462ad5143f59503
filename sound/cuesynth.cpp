// quadrelle_cuesynth DIRECTORY
//
// Writes the game's cue files into DIRECTORY: 0.wav to 3.wav, one tone per
// panel, and wrong.wav, the buzz of a wrong press. All are 16-bit PCM, mono,
// 44.1 kHz. The build runs this, so the sounds are made by the game itself
// and nothing recorded ships with it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "game/game.h"
#include "sound/cuefile.h"

namespace {

// The rate the speaker plays the cues at, so that nothing is resampled.
constexpr int SampleRate = quadrelle::CueRate;

// The panels sound the notes of a C major chord, low to high: C5, E5, G5, C6.
constexpr double PanelNotes[] = {523.25, 659.26, 783.99, 1046.50};

// Each cue peaks at about 0.3 of full scale: at a cut the next cue starts
// while the last few tens of milliseconds of the one before still sound, and
// the two together stay clear of full scale.
//
// A panel lights for 500 ms; its tone ends a little before, so that it never
// runs into the next element of the sequence.
// Its start and end are shaped, so that neither clicks: a quick rise that
// still sounds like a strike, a longer release that sounds like a decay.
constexpr double ToneSeconds = 0.46;
constexpr double ToneAttackSeconds = 0.008;
constexpr double ToneReleaseSeconds = 0.08;

// A low, harsh buzz: a sawtooth, all overtones. Its pitch keeps every overtone
// well away from the panels' notes, so the buzz never sounds like a panel.
constexpr double BuzzHz = 142.5;
constexpr double BuzzSeconds = 0.6;
constexpr double BuzzAttackSeconds = 0.005;
constexpr double BuzzReleaseSeconds = 0.06;
// Harmonics stop well below half the sample rate, so nothing folds back.
constexpr double BuzzTopHz = 6000.0;

using Samples = std::vector<double>;

int sampleCount(double seconds) {
    return static_cast<int>(std::lround(seconds * SampleRate));
}

// A raised-cosine fade in over `attack` seconds and out over `release`
// seconds, so the wave starts and ends at rest and no click is heard.
double fade(int index, int count, double attack, double release) {
    const double t = static_cast<double>(index) / SampleRate;
    const double left = static_cast<double>(count - 1 - index) / SampleRate;
    double gain = 1.0;
    if (t < attack) gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    if (left < release) gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * left / release);
    return gain;
}

// A soft tone: the note with a faint third harmonic, dying away a little like
// a struck bar.
Samples tone(double hz) {
    const int count = sampleCount(ToneSeconds);
    Samples wave(count);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double phase = 2.0 * std::numbers::pi * hz * t;
        const double body = std::sin(phase) + 0.12 * std::sin(3.0 * phase);
        const double decay = std::exp(-1.5 * t);
        wave[i] = 0.32 * body * decay * fade(i, count, ToneAttackSeconds, ToneReleaseSeconds);
    }
    return wave;
}

// Sum of the harmonics of a sawtooth at `hz`, each at 1/n of the fundamental.
double sawtooth(double hz, double t) {
    double value = 0.0;
    for (int n = 1; n * hz < BuzzTopHz; ++n) {
        value += std::sin(2.0 * std::numbers::pi * n * hz * t) / n;
    }
    return value;
}

Samples buzz() {
    const int count = sampleCount(BuzzSeconds);
    Samples wave(count);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        wave[i] =
            0.15 * sawtooth(BuzzHz, t) * fade(i, count, BuzzAttackSeconds, BuzzReleaseSeconds);
    }
    return wave;
}

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A canonical 44-byte RIFF header followed by the samples.
std::string waveFile(const Samples& wave) {
    constexpr int Channels = 1;
    constexpr int BytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(wave.size() * BytesPerSample);
    std::string out = "RIFF";
    putLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4);  // size of the format chunk
    putLittleEndian(out, 1, 2);   // PCM
    putLittleEndian(out, Channels, 2);
    putLittleEndian(out, SampleRate, 4);
    putLittleEndian(out, SampleRate * Channels * BytesPerSample, 4);
    putLittleEndian(out, Channels * BytesPerSample, 2);
    putLittleEndian(out, 8 * BytesPerSample, 2);
    out += "data";
    putLittleEndian(out, dataBytes, 4);
    for (const double value : wave) {
        const double clamped = std::fmax(-1.0, std::fmin(1.0, value));
        const auto sample = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
        putLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

bool writeCue(const std::string& path, const Samples& wave) {
    const std::string bytes = waveFile(wave);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "quadrelle_cuesynth: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quadrelle_cuesynth DIRECTORY\n");
        return 2;
    }
    const std::string directory = argv[1];
    bool written = true;
    for (int panel = 0; panel < quadrelle::PanelCount; ++panel) {
        written &= writeCue(directory + "/" + std::string(quadrelle::CueNames[panel]),
                            tone(PanelNotes[panel]));
    }
    written &= writeCue(directory + "/" + quadrelle::WrongCue, buzz());
    return written ? 0 : 1;
}
