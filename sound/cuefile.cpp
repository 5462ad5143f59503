/*
 * Turns the file under a cue's name into 16-bit mono samples, or names the reason it cannot. The
 * bytes are read whole into memory once the file has proved regular and small enough, then their
 * chunk lengths are cut to fit and their playing time estimated. Only then does libsndfile decode
 * them, through callbacks that read that memory and not the disk. The result is mixed to one
 * channel and resampled where its rate differs from the one asked for. The fault check runs the
 * same steps in the same order, so that the first to fail gives the reason.
 */
#include "sound/cuefile.h"

#include <fcntl.h>
#include <samplerate.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace quadrelle {

namespace {

using Bytes = std::vector<std::uint8_t>;

// A RIFF file: "RIFF", its length, the form "WAVE", then chunks of a
// four-letter id and a 32-bit length each, padded to an even length.
constexpr std::size_t RiffHeaderBytes = 12;
constexpr std::size_t ChunkHeaderBytes = 8;
constexpr std::size_t FormatFieldsBytes = 16;

// The lowest byte comes first, so the loop runs from the last byte down: 44 AC 00 00 gives 0xAC44,
// which is 44100. The caller makes sure that at + count lies within the bytes; count is at most 4.
std::uint32_t littleEndian(const Bytes& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
    return value;
}

void putLittleEndian32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool idIs(const Bytes& bytes, std::size_t at, const char* id) {
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

bool isWave(const Bytes& bytes) {
    return bytes.size() >= RiffHeaderBytes && idIs(bytes, 0, "RIFF") && idIs(bytes, 8, "WAVE");
}

// The size is known to be positive before the cast to unsigned, so a negative one cannot pass for
// a huge one.
bool mayBeACue(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_size > 0 &&
           static_cast<std::uintmax_t>(info.st_size) <= MaxCueFileBytes;
}

std::optional<Bytes> readRegularFile(const std::filesystem::path& path) {
    // Looked at before it is opened: opening a FIFO for reading waits for a
    // writer, and opening a device may have effects of its own.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !mayBeACue(info)) return std::nullopt;
    // Without waiting, and looked at again once open, in case the name has
    // meanwhile come to lead somewhere else.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    Bytes bytes;
    if (fstat(fd, &info) == 0 && mayBeACue(info)) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        // A read may bring less than was asked for, or be interrupted by a signal, so it repeats
        // until the buffer is full. A file that has shrunk since fstat ends the loop early, and
        // one that has grown is read only up to the size seen.
        while (got < bytes.size()) {
            const ssize_t count = read(fd, bytes.data() + got, bytes.size() - got);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            got += static_cast<std::size_t>(count);
        }
        // Drops the zeros that resize put where no byte arrived.
        bytes.resize(got);
    }
    close(fd);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

// Cuts every chunk to the bytes the file holds for it, and tells whether the
// file is a WAVE file whose sound, as far as its format tells, lasts no
// longer than a cue may. What else is wrong with it, the decoder finds.
bool trimAndCheckWave(Bytes& bytes) {
    if (!isWave(bytes)) return false;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t bits = 0;
    std::optional<std::uint32_t> dataBytes;
    for (std::size_t at = RiffHeaderBytes; at + ChunkHeaderBytes <= bytes.size();) {
        const std::size_t body = at + ChunkHeaderBytes;
        std::uint32_t length = littleEndian(bytes, at + 4, 4);
        // The loop's condition keeps body within the file, so the subtraction cannot wrap. In a
        // file of 100 bytes, a chunk at 36 has its body at 44; if it claims 1000 bytes, it is cut
        // to 56, in the buffer too, where the decoder will read it.
        if (length > bytes.size() - body) {
            length = static_cast<std::uint32_t>(bytes.size() - body);
            putLittleEndian32(bytes, at + 4, length);
        }
        // The first format chunk with a nonzero rate counts, and the first data chunk; later ones
        // are still cut to length.
        if (idIs(bytes, at, "fmt ") && length >= FormatFieldsBytes && rate == 0) {
            channels = littleEndian(bytes, body + 2, 2);
            rate = littleEndian(bytes, body + 4, 4);
            bits = littleEndian(bytes, body + 14, 2);
        } else if (idIs(bytes, at, "data") && !dataBytes) {
            dataBytes = length;
        }
        // Moves on by at least a header each time, so the loop ends even on chunks of length 0.
        // The padding byte may put this one past the end, which the loop's condition allows for.
        at = body + length + (length & 1);
    }
    // Without these figures no time can be worked out, and the divisions below would have a zero
    // divisor; decodeCue checks the length again from the decoder's count.
    if (channels == 0 || rate == 0 || bits == 0 || !dataBytes) return true;
    // For 8-bit mono at 8000 Hz, 480000 data bytes make 480000 frames, or exactly 60 s, which
    // still passes.
    const double frames = 8.0 * *dataBytes / (static_cast<double>(bits) * channels);
    return frames / rate <= MaxCueSeconds;
}

// The checked bytes, as libsndfile reads them.
struct Source {
    const Bytes& bytes;
    sf_count_t at = 0;
};

sf_count_t sourceLength(void* source) {
    return static_cast<sf_count_t>(static_cast<Source*>(source)->bytes.size());
}

sf_count_t sourceSeek(sf_count_t offset, int whence, void* source) {
    Source& from = *static_cast<Source*>(source);
    const sf_count_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? from.at
                                                 : sourceLength(source);
    // A seek beyond either end stops at that end: with 100 bytes, 20 forward from 90 gives 100.
    from.at = std::clamp<sf_count_t>(base + offset, 0, sourceLength(source));
    return from.at;
}

sf_count_t sourceRead(void* into, sf_count_t count, void* source) {
    Source& from = *static_cast<Source*>(source);
    // Near the end this gives fewer bytes than asked for, and 0 at the end itself.
    const sf_count_t got = std::clamp<sf_count_t>(count, 0, sourceLength(source) - from.at);
    std::memcpy(into, from.bytes.data() + from.at, static_cast<std::size_t>(got));
    from.at += got;
    return got;
}

sf_count_t sourceWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t sourceTell(void* source) {
    return static_cast<Source*>(source)->at;
}

}  // namespace

CueFault cueFault(const std::filesystem::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? CueFault::Missing : CueFault::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) return CueFault::NotAFile;
    if (info.st_size == 0) return CueFault::Empty;
    // Regular and not empty by now, so only the size can have failed.
    if (!mayBeACue(info)) return CueFault::TooLarge;
    std::optional<Bytes> bytes = readRegularFile(path);
    if (!bytes) return CueFault::Unreadable;
    // Asked separately first, so that a refusal by trimAndCheckWave can only mean too long a
    // sound.
    if (!isWave(*bytes)) return CueFault::NotAWave;
    if (!trimAndCheckWave(*bytes)) return CueFault::TooLong;
    return decodeCue(path, CueRate) ? CueFault::NoFault : CueFault::NotASound;
}

std::optional<Bytes> readCueFile(const std::filesystem::path& path) {
    std::optional<Bytes> bytes = readRegularFile(path);
    if (!bytes || !trimAndCheckWave(*bytes)) return std::nullopt;
    return bytes;
}

std::unique_ptr<const CueSamples> decodeCue(const std::filesystem::path& path, int rate) {
    const std::optional<Bytes> bytes = readCueFile(path);
    if (!bytes) return nullptr;
    Source source{*bytes};
    SF_VIRTUAL_IO io{sourceLength, sourceSeek, sourceRead, sourceWrite, sourceTell};
    SF_INFO format{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &format, &source);
    if (file == nullptr) return nullptr;
    // Declared after the bytes and the source, so the file is closed before they go, on every
    // return.
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> closing(file, sf_close);
    // Also bounds the buffer sized from these figures below.
    if (format.frames <= 0 || format.channels <= 0 || format.samplerate <= 0 ||
        static_cast<double>(format.frames) > MaxCueSeconds * format.samplerate) {
        return nullptr;
    }
    const auto channels = static_cast<std::size_t>(format.channels);
    std::vector<float> frames(static_cast<std::size_t>(format.frames) * channels);
    // May deliver fewer frames than the header promised; only those that came are mixed.
    const sf_count_t got = sf_readf_float(file, frames.data(), format.frames);
    if (got <= 0) return nullptr;
    // One channel, the mean of the file's.
    std::vector<float> mono(static_cast<std::size_t>(got));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        float sum = 0;
        for (std::size_t c = 0; c < channels; ++c) sum += frames[i * channels + c];
        mono[i] = sum / static_cast<float>(channels);
    }
    if (format.samplerate != rate) {
        const double ratio = static_cast<double>(rate) / format.samplerate;
        // Room for the rounded-up length and one frame more: 1000 frames from 22050 to 44100 Hz
        // get 2001. The converter reports how many it made, and the rest is cut off.
        std::vector<float> converted(static_cast<std::size_t>(std::ceil(mono.size() * ratio)) + 1);
        SRC_DATA data{};
        data.data_in = mono.data();
        data.input_frames = static_cast<long>(mono.size());
        data.data_out = converted.data();
        data.output_frames = static_cast<long>(converted.size());
        data.src_ratio = ratio;
        if (src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 1) != 0) return nullptr;
        converted.resize(static_cast<std::size_t>(data.output_frames_gen));
        mono = std::move(converted);
    }
    if (mono.empty()) return nullptr;
    auto samples = std::make_unique<CueSamples>(mono.size());
    src_float_to_short_array(mono.data(), samples->data(), static_cast<int>(mono.size()));
    return samples;
}

}  // namespace quadrelle
