/*
 * Decodes WAV files to mono samples and measures pitch and sound starts in them.
 * dominantFrequency() uses onset() to skip leading silence, then compares tonePower() over a range
 * of frequencies.
 */
#include "tone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>

namespace quadrelle::robot {

namespace {

std::uint32_t le32(const char* p) {
    std::uint32_t v;
    // memcpy because p may have any alignment within the file's bytes.
    std::memcpy(&v, p, 4);
    return v;
}

std::uint16_t le16(const char* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

}  // namespace

std::optional<Wave> readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    int channels = 0, bits = 0, rate = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = le32(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        // A chunk that claims more than the file holds is refused, which keeps the reads below
        // within bounds.
        if (body + size > bytes.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            if (le16(bytes.data() + body) != 1) return std::nullopt;  // PCM only
            channels = le16(bytes.data() + body + 2);
            rate = static_cast<int>(le32(bytes.data() + body + 4));
            bits = le16(bytes.data() + body + 14);
        } else if (id == "data") {
            // channels is still 0 when no format chunk came before the data, so such a file is
            // refused here.
            if (channels <= 0 || (bits != 8 && bits != 16)) return std::nullopt;
            Wave wave;
            wave.rate = rate;
            const std::size_t frameBytes = static_cast<std::size_t>(channels) * bits / 8;
            // Stereo at 16 bits has frames of 4 bytes; an incomplete frame at the end is dropped.
            for (std::size_t f = body; f + frameBytes <= body + size; f += frameBytes) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    if (bits == 16) {
                        sum += static_cast<float>(
                                   static_cast<std::int16_t>(le16(bytes.data() + f + 2 * c))) /
                               32768.0f;
                    } else {
                        // 8-bit samples are unsigned with silence at 128: 192 becomes 0.5 and 0
                        // becomes -1.
                        sum +=
                            (static_cast<float>(static_cast<std::uint8_t>(bytes[f + c])) - 128.0f) /
                            128.0f;
                    }
                }
                wave.samples.push_back(sum / static_cast<float>(channels));
            }
            return wave;
        }
        // Chunks are padded to an even length: a body at 20 of size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

double tonePower(const std::vector<float>& samples, std::size_t begin, std::size_t count, double hz,
                 int rate) {
    if (begin >= samples.size()) return 0;
    // A range running past the end is shortened, so callers may ask for more than is left.
    count = std::min(count, samples.size() - begin);
    if (count == 0) return 0;
    // Goertzel's recurrence at the exact frequency, under a Hann window.
    const double w = 2 * std::numbers::pi * hz / rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double hann =
            0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / (count - 1.0));
        const double s = samples[begin + i] * hann + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The squared magnitude at hz, which does not depend on the tone's phase.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // The Hann window keeps half the amplitude.
    const double scale = 0.5 * static_cast<double>(count);
    return power / (scale * scale) / 4;
}

double dominantFrequency(const Wave& wave, double lo, double hi) {
    // The first fifth of a second after the sound begins: a cue's clearest part.
    const auto start = onset(wave.samples, 0, wave.samples.size(), 0.01f, 0, wave.rate).value_or(0);
    // At 44100 Hz this is 8820 samples. So short a stretch under a Hann window spreads a tone over
    // about 20 Hz, so steps of 2 Hz do not step over its peak.
    const std::size_t count = static_cast<std::size_t>(wave.rate) / 5;
    double best = lo, bestPower = -1;
    for (double hz = lo; hz <= hi; hz += 2) {
        const double p = tonePower(wave.samples, start, count, hz, wave.rate);
        if (p > bestPower) bestPower = p, best = hz;
    }
    const double coarse = best;
    // The second pass refines the first to 0.1 Hz around its best. bestPower carries over, so a
    // finer step must beat the coarse peak to replace it.
    for (double hz = coarse - 2; hz <= coarse + 2; hz += 0.1) {
        const double p = tonePower(wave.samples, start, count, hz, wave.rate);
        if (p > bestPower) bestPower = p, best = hz;
    }
    return best;
}

std::optional<std::size_t> onset(const std::vector<float>& samples, std::size_t begin,
                                 std::size_t end, float level, double quietMs, int rate) {
    end = std::min(end, samples.size());
    const auto quiet = static_cast<std::size_t>(quietMs * rate / 1000);
    std::size_t quietRun = 0;
    // Samples before `begin` count towards the silence that must come first.
    for (std::size_t i = begin >= quiet ? begin - quiet : 0; i < end; ++i) {
        if (std::abs(samples[i]) > level) {
            if (i >= begin && quietRun >= quiet) return i;
            // Any louder sample restarts the count, so the brief dips of a sound already under way
            // do not make it look like a new one.
            quietRun = 0;
        } else {
            ++quietRun;
        }
    }
    return std::nullopt;
}

}  // namespace quadrelle::robot
