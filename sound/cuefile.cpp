#include "sound/cuefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quadrelle {

namespace {

using Bytes = std::vector<std::uint8_t>;

// A RIFF file: "RIFF", its length, the form "WAVE", then chunks of a
// four-letter id and a 32-bit length each, padded to an even length.
constexpr std::size_t RiffHeaderBytes = 12;
constexpr std::size_t ChunkHeaderBytes = 8;
constexpr std::size_t FormatFieldsBytes = 16;

std::uint32_t LittleEndian(const Bytes& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
    return value;
}

void PutLittleEndian32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool IdIs(const Bytes& bytes, std::size_t at, const char* id) {
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

bool MayBeACue(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_size > 0 &&
           static_cast<std::uintmax_t>(info.st_size) <= MaxCueFileBytes;
}

std::optional<Bytes> ReadRegularFile(const std::filesystem::path& path) {
    // Looked at before it is opened: opening a FIFO for reading waits for a
    // writer, and opening a device may have effects of its own.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !MayBeACue(info)) return std::nullopt;
    // Without waiting, and looked at again once open, in case the name has
    // meanwhile come to lead somewhere else.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    Bytes bytes;
    if (fstat(fd, &info) == 0 && MayBeACue(info)) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t count = read(fd, bytes.data() + got, bytes.size() - got);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            got += static_cast<std::size_t>(count);
        }
        bytes.resize(got);
    }
    close(fd);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

// Cuts every chunk to the bytes the file holds for it, and tells whether the
// file is a WAVE file whose sound, as far as its format tells, lasts no
// longer than a cue may. What else is wrong with it, the decoder finds.
bool TrimAndCheckWave(Bytes& bytes) {
    if (bytes.size() < RiffHeaderBytes || !IdIs(bytes, 0, "RIFF") || !IdIs(bytes, 8, "WAVE")) {
        return false;
    }
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t bits = 0;
    std::optional<std::uint32_t> dataBytes;
    for (std::size_t at = RiffHeaderBytes; at + ChunkHeaderBytes <= bytes.size();) {
        const std::size_t body = at + ChunkHeaderBytes;
        std::uint32_t length = LittleEndian(bytes, at + 4, 4);
        if (length > bytes.size() - body) {
            length = static_cast<std::uint32_t>(bytes.size() - body);
            PutLittleEndian32(bytes, at + 4, length);
        }
        if (IdIs(bytes, at, "fmt ") && length >= FormatFieldsBytes && rate == 0) {
            channels = LittleEndian(bytes, body + 2, 2);
            rate = LittleEndian(bytes, body + 4, 4);
            bits = LittleEndian(bytes, body + 14, 2);
        } else if (IdIs(bytes, at, "data") && !dataBytes) {
            dataBytes = length;
        }
        at = body + length + (length & 1);
    }
    if (channels == 0 || rate == 0 || bits == 0 || !dataBytes) return true;
    const double frames = 8.0 * *dataBytes / (static_cast<double>(bits) * channels);
    return frames / rate <= MaxCueSeconds;
}

}  // namespace

std::optional<Bytes> ReadCueFile(const std::filesystem::path& path) {
    std::optional<Bytes> bytes = ReadRegularFile(path);
    if (!bytes || !TrimAndCheckWave(*bytes)) return std::nullopt;
    return bytes;
}

}  // namespace quadrelle
