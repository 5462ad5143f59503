// What readCueFile makes of whatever lies under a cue's name: only a regular
// WAVE file of a cue's size and length is read, and reading never waits.
#include "sound/cuefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/fifo.h"
#include "tests/support/scratchdirectory.h"
#include "tests/support/unreadablefile.h"

namespace quadrelle::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Get32(const Bytes& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[at + i];
    return value;
}

// 1.wav as the build makes it: a 44-byte header, then 16-bit mono samples.
Bytes Cue() {
    return Read(fs::path(QUADRELLE_CUE_DIR) / "1.wav");
}

// A 44-byte header of 16-bit PCM at `rate` claiming `dataBytes` of samples,
// and samples of silence up to `fileBytes`, which take no room on disk.
void WriteSilence(const fs::path& path, int channels, std::uint32_t rate, std::uint32_t dataBytes,
                  std::uintmax_t fileBytes) {
    const Bytes cue = Cue();
    Bytes header(cue.begin(), cue.begin() + 44);
    header[22] = static_cast<std::uint8_t>(channels);
    Put32(header, 24, rate);
    Put32(header, 28, rate * channels * 2);
    header[32] = static_cast<std::uint8_t>(channels * 2);
    Put32(header, 4, 36 + dataBytes);
    Put32(header, 40, dataBytes);
    Write(path, header);
    fs::resize_file(path, fileBytes);
}

struct Case {
    std::string what;
    std::function<void(const fs::path&)> make;
    bool read;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class ReadCueFileTest : public ::testing::TestWithParam<Case> {
protected:
    ScratchDirectory scratch_;
    const fs::path path_ = scratch_.path() / "0.wav";
};

TEST_P(ReadCueFileTest, ReadsOnlyWhatCanBeACue) {
    GetParam().make(path_);
    const auto bytes = readCueFile(path_);
    EXPECT_EQ(bytes.has_value(), GetParam().read);
    if (bytes) {
        EXPECT_EQ(*bytes, Read(path_)) << "read as it is";
    }
}

constexpr std::uint32_t Limit = MaxCueFileBytes;
// As many bytes of 16-bit mono at 8 kHz as a cue may last.
constexpr std::uint32_t LongestAt8kHz = static_cast<std::uint32_t>(MaxCueSeconds * 8000 * 2);

INSTANTIATE_TEST_SUITE_P(
    CueFile, ReadCueFileTest,
    ::testing::Values(
        Case{"the game's cue", [](const fs::path& p) { Write(p, Cue()); }, true},
        Case{"missing", [](const fs::path&) {}, false},
        Case{"empty", [](const fs::path& p) { Write(p, {}); }, false},
        Case{"a folder", [](const fs::path& p) { fs::create_directory(p); }, false},
        Case{"random bytes",
             [](const fs::path& p) {
                 std::mt19937 engine(7);
                 Bytes bytes(8192);
                 for (auto& byte : bytes) byte = static_cast<std::uint8_t>(engine());
                 Write(p, bytes);
             },
             false},
        Case{"another format",
             [](const fs::path& p) {
                 Bytes bytes = Cue();
                 std::copy_n("OggS", 4, bytes.begin());
                 Write(p, bytes);
             },
             false},
        Case{"as large as a cue may be",
             [](const fs::path& p) { WriteSilence(p, 2, 44100, Limit - 44, Limit); }, true},
        Case{"a byte larger",
             [](const fs::path& p) { WriteSilence(p, 2, 44100, Limit - 43, Limit + 1); }, false},
        Case{"as long as a cue may be",
             [](const fs::path& p) { WriteSilence(p, 1, 8000, LongestAt8kHz, 44 + LongestAt8kHz); },
             true},
        Case{"a frame longer",
             [](const fs::path& p) {
                 WriteSilence(p, 1, 8000, LongestAt8kHz + 2, 44 + LongestAt8kHz + 2);
             },
             false},
        Case{"samples at 5 a second",
             [](const fs::path& p) {
                 Bytes bytes = Cue();
                 Put32(bytes, 24, 5);
                 Put32(bytes, 28, 10);
                 Write(p, bytes);
             },
             false}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

// A header that claims more than the file holds is made to claim what it
// holds, so that the decoder sets aside no room for the rest; the samples
// there are kept.
TEST(CueFile, CutsAClaimToWhatTheFileHolds) {
    const ScratchDirectory scratch;
    const fs::path path = scratch.path() / "0.wav";
    Bytes cue = Cue();
    const std::uint32_t held = static_cast<std::uint32_t>(cue.size() - 44);
    Put32(cue, 40, 1u << 30);
    Write(path, cue);
    const auto bytes = readCueFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Get32(*bytes, 40), held);
    EXPECT_TRUE(std::equal(bytes->begin() + 44, bytes->end(), cue.begin() + 44, cue.end()));
}

// A FIFO under the name is never opened: opening it for reading would wait
// for a writer for ever.
TEST(CueFile, NeverOpensAFifo) {
    const ScratchDirectory scratch;
    const Fifo fifo(scratch.path() / "0.wav");
    ASSERT_TRUE(fifo.made());
    EXPECT_FALSE(readCueFile(scratch.path() / "0.wav"));
    EXPECT_EQ(fifo.ReadersSeen(), 0);
}

TEST(CueFile, PassesOverAFileItMayNotRead) {
    const ScratchDirectory scratch;
    Bytes cue = Cue();
    const UnreadableFile file(scratch.path() / "0.wav", std::string(cue.begin(), cue.end()));
    if (!file.Unreadable()) GTEST_SKIP() << "a file cannot be made unreadable to this test here";
    EXPECT_FALSE(readCueFile(scratch.path() / "0.wav"));
}

}  // namespace
}  // namespace quadrelle::testing
