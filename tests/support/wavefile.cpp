/*
 * Loads the whole file into memory, checks the RIFF header and walks the chunks until it reaches
 * the sample data. Header fields are stored as found, mostly unchecked, and anything that stops
 * the walk early gives nothing.
 */
#include "tests/support/wavefile.h"

#include <fstream>
#include <iterator>

namespace quadrelle::testing {

namespace {

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    // Goes from the last byte down, so the first ends up lowest: 44 AC 00 00 in hex gives 0xAC44,
    // or 44100.
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

}  // namespace

std::optional<WaveFile> ReadWaveFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    WaveFile wave;
    wave.fileSize = bytes.size();
    wave.riffSize = LittleEndian(bytes, 4, 4);
    bool haveFormat = false;
    // Chunks with other names are stepped over; fewer than 8 bytes left can't hold a chunk header
    // and end the walk.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = LittleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            wave.format = static_cast<std::uint16_t>(LittleEndian(bytes, body, 2));
            wave.channels = static_cast<std::uint16_t>(LittleEndian(bytes, body + 2, 2));
            wave.sampleRate = LittleEndian(bytes, body + 4, 4);
            wave.byteRate = LittleEndian(bytes, body + 8, 4);
            wave.blockAlign = static_cast<std::uint16_t>(LittleEndian(bytes, body + 12, 2));
            wave.bitsPerSample = static_cast<std::uint16_t>(LittleEndian(bytes, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            // The format must come before the data, as the sample width is needed to decode it.
            if (!haveFormat || wave.bitsPerSample != 16) return std::nullopt;
            wave.dataSize = size;
            wave.samples.resize(size / 2);
            for (std::size_t i = 0; i < wave.samples.size(); ++i) {
                wave.samples[i] = static_cast<std::int16_t>(LittleEndian(bytes, body + 2 * i, 2));
            }
            return wave;
        }
        // Chunks are padded to an even length: one of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace quadrelle::testing
