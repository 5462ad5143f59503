// Reading a cue file from disk and decoding it: whatever lies under a cue's
// name, the game reads only what can be a cue, and never waits on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace quadrelle {

// A cue is a few seconds of sound: the game's own are under half a second,
// some 40 KB each. 8 MiB holds 47 s of 16-bit stereo at 44.1 kHz, far more
// than any cue needs, and keeps what one file can cost the game small.
inline constexpr std::size_t MaxCueFileBytes = 8 * 1024 * 1024;

// A file can decode to much more sound than its size suggests (a low sample
// rate is stretched to the device's); one that would play for longer than
// this is not a cue.
inline constexpr double MaxCueSeconds = 60.0;

// The bytes of the WAVE file at `path`, or nothing if it is not one that can
// be a cue: not a regular file (a FIFO would block the read for ever, a
// device might do anything), empty, larger than MaxCueFileBytes, unreadable,
// not RIFF WAVE, or longer than MaxCueSeconds. A chunk that claims more bytes
// than the file holds is cut to what is there, so that the decoder sets
// aside no more room than the file fills. Never blocks on the file.
std::optional<std::vector<std::uint8_t>> readCueFile(const std::filesystem::path& path);

// The cues as the game plays them: 16-bit mono at CueRate, the rate of its
// own cue files; the sound server spreads the one channel over the speakers.
inline constexpr int CueRate = 44100;
using CueSamples = std::vector<std::int16_t>;

// The cue file at `path`, if it can be a cue (readCueFile), decoded to
// 16-bit mono at `rate`; null if it cannot be played.
std::unique_ptr<const CueSamples> decodeCue(const std::filesystem::path& path, int rate);

// Why a file cannot be played as a cue; NoFault where it can.
enum class CueFault {
    NoFault,
    Missing,
    Unreadable,
    NotAFile,
    Empty,
    TooLarge,   // more bytes than MaxCueFileBytes
    NotAWave,   // not RIFF WAVE
    TooLong,    // more sound than MaxCueSeconds
    NotASound,  // a WAVE file the decoder cannot read
};

// Why the file at `path` cannot be played as a cue.
CueFault cueFault(const std::filesystem::path& path);

}  // namespace quadrelle
