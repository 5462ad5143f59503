// Reads a 16-bit PCM WAV file as the cue synthesiser writes it, keeping the
// header's fields so that tests can check them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quadrelle::testing {

struct WaveFile {
    std::uint32_t riffSize = 0;
    std::uint16_t format = 0;  // 1: PCM
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataSize = 0;
    std::uintmax_t fileSize = 0;
    std::vector<std::int16_t> samples;
};

// Nothing if the file is missing or is not a RIFF WAVE with "fmt " and
// "data" chunks of 16-bit samples.
std::optional<WaveFile> ReadWaveFile(const std::string& path);

}  // namespace quadrelle::testing
