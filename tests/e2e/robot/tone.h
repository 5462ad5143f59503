// Listening: the cue files' pitch, and which of them sounds in a recording.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quadrelle::robot {

struct Wave {
    int rate = 0;
    std::vector<float> samples;  // mono, full scale 1
};

// A PCM WAV file of 8 or 16 bits, any channel count, mixed down to mono;
// nothing if the file cannot be read.
std::optional<Wave> readWav(const std::string& path);

// Power of `hz` in samples[begin, begin + count), scaled so that a full-scale
// sine gives about 0.25.
double tonePower(const std::vector<float>& samples, std::size_t begin, std::size_t count, double hz,
                 int rate);

// The strongest frequency between lo and hi Hz in the loud part of a wave.
double dominantFrequency(const Wave& wave, double lo, double hi);

// The first sample at or after `begin`, before `end`, louder than `level`
// after at least `quietMs` below it: where a sound starts out of silence.
std::optional<std::size_t> onset(const std::vector<float>& samples, std::size_t begin,
                                 std::size_t end, float level, double quietMs, int rate);

}  // namespace quadrelle::robot
