// What SdlSpeaker makes a real sound server play, recorded from the monitor of
// a null sink. Run under tests/support/with-pulse.sh.
#include "sound/sdlspeaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/monitorrecorder.h"
#include "tests/support/scratchdirectory.h"
#include "tests/support/toneanalysis.h"
#include "tests/support/wavefile.h"

namespace quadrelle::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr int Rate = Recording::Rate;
// Anything at or above this is sound; the null sink is silent to the bit.
constexpr double Audible = 0.005;
// Room for the output's latency between a call and its sound.
constexpr std::size_t LatencyAllowance = Rate * 40 / 1000;
// Clearly there: the cues' tones are some 0.3 of full scale.
constexpr double Present = 0.05;

const std::vector<std::string> CueNames{"0.wav", "1.wav", "2.wav", "3.wav", "wrong.wav"};

std::size_t Samples(milliseconds time) {
    return static_cast<std::size_t>(Rate * time.count() / 1000);
}
double Seconds(std::size_t samples) {
    return static_cast<double>(samples) / Rate;
}

// What each cue file sounds like: its strongest frequency, and how many of
// its samples are audible. A recording holds as many of a cue played whole,
// even when a busy machine leaves gaps in the playing; a cut cue has fewer,
// and two cues more.
struct Signature {
    double hz = 0;
    std::size_t loud = 0;
};

void CopyFile(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string RandomBytes(std::size_t count) {
    std::mt19937 engine(20240611);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(engine() & 0xFF);
    return bytes;
}

// The cue files and some that cannot be played, in a directory that is the
// current one while the tests run, as the program's directory is for the game.
class SpeakerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        directory_ = std::make_unique<ScratchDirectory>();
        const fs::path cues = QUADRELLE_CUE_DIR;
        for (const std::string& name : CueNames) {
            CopyFile(cues / name, directory_->path() / name);
            const auto wave = ReadWaveFile((cues / name).string());
            ASSERT_TRUE(wave) << name;
            const SampleSpan samples(wave->samples);
            const auto first = FirstLoud(samples, Audible);
            ASSERT_TRUE(first) << name;
            signatures[name] = {DominantFrequency(samples.subspan(*first + Rate / 20, Rate / 5),
                                                  Rate, 60.0, 2000.0),
                                LoudCount(samples, Audible)};
        }
        const std::string cue = ReadBytes(cues / "1.wav");
        WriteFile(directory_->path() / "empty.wav", "");
        WriteFile(directory_->path() / "noise.wav", RandomBytes(8192));
        WriteFile(directory_->path() / "garbled.wav", cue.substr(0, 12) + RandomBytes(8192));
        WriteFile(directory_->path() / "truncated-header.wav", cue.substr(0, 30));
        WriteFile(directory_->path() / "cut-after-header.wav", cue.substr(0, 44));
        std::string header = cue.substr(0, 44);
        header.replace(4, 4, std::string("\x24\0\0\0", 4));  // RIFF size 36
        header.replace(40, 4, std::string(4, '\0'));         // no samples
        WriteFile(directory_->path() / "no-samples.wav", header);
        fs::create_directory(directory_->path() / "folder.wav");
        previous_ = fs::current_path();
        fs::current_path(directory_->path());
    }

    void TearDown() override {
        fs::current_path(previous_);
        directory_.reset();
    }

    static inline std::map<std::string, Signature> signatures;

private:
    std::unique_ptr<ScratchDirectory> directory_;
    fs::path previous_;
};

[[maybe_unused]] const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new SpeakerEnvironment);

const Signature& SignatureOf(const std::string& name) {
    return SpeakerEnvironment::signatures.at(name);
}

SampleSpan Slice(const Recording& recording, std::size_t from, std::size_t length) {
    const SampleSpan all(recording.samples);
    if (from >= all.size()) return {};
    return all.subspan(from, std::min(length, all.size() - from));
}

double LevelOf(const std::string& cue, SampleSpan samples) {
    return ToneLevel(samples, Rate, SignatureOf(cue).hz);
}

// The device opens in a thread of its own, a few milliseconds after the
// speaker is made.
bool WaitForDevice(const SdlSpeaker& speaker) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!speaker.HasDevice() && Clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(5));
    }
    return speaker.HasDevice();
}

class SdlSpeakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WaitForDevice(speaker_)) << "no output device on the test's sound server";
    }

    // Records the sink while `play` runs, and `tail` after it.
    Recording Record(const std::function<void()>& play, milliseconds tail) {
        MonitorRecorder recorder;
        if (!recorder.WaitUntilRunning()) {
            ADD_FAILURE() << "the recorder got nothing from the monitor";
            return {};
        }
        play();
        std::this_thread::sleep_for(tail);
        return recorder.Stop();
    }

    SdlSpeaker speaker_;
};

// Whether `samples` hold as much sound as `cue` played whole, give or take
// `extra` samples more.
::testing::AssertionResult HoldsWhole(SampleSpan samples, const std::string& cue,
                                      std::size_t extra = 0) {
    const std::size_t loud = LoudCount(samples, Audible);
    const std::size_t whole = SignatureOf(cue).loud;
    if (loud + whole / 50 >= whole && loud <= whole + whole / 50 + extra) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << Seconds(loud) << " s of sound where " << cue << " has " << Seconds(whole) << " s";
}

class PlaysEachCue : public SdlSpeakerTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PlaysEachCue, WholeAndNoOther) {
    const std::string cue = GetParam();
    const Recording recording = Record([&] { speaker_.PlayWave(cue); }, milliseconds(900));
    const auto first = FirstLoud(recording.samples, Audible);
    ASSERT_TRUE(first) << "nothing was heard";
    EXPECT_TRUE(HoldsWhole(recording.samples, cue)) << "the cue is heard whole, nothing cut";

    const SampleSpan body =
        Slice(recording, *first + Samples(milliseconds(30)), Samples(milliseconds(200)));
    const double level = LevelOf(cue, body);
    EXPECT_GT(level, Present);
    for (const std::string& other : CueNames) {
        if (other == cue) continue;
        EXPECT_LT(LevelOf(other, body), 0.1 * level) << other << "'s tone is heard too";
    }
}

INSTANTIATE_TEST_SUITE_P(SdlSpeaker, PlaysEachCue, ::testing::ValuesIn(CueNames),
                         [](const auto& info) {
                             return info.param.substr(0, info.param.find('.'));
                         });

struct Succession {
    std::string first;
    std::string second;
    milliseconds gap;
};

void PrintTo(const Succession& s, std::ostream* out) {
    *out << s.first << " then " << s.second << " " << s.gap.count() << " ms later";
}

class CutsOff : public SdlSpeakerTest, public ::testing::WithParamInterface<Succession> {};

// A request while a cue sounds stops that cue and starts the new one at once;
// nothing waits in a queue.
TEST_P(CutsOff, TheCueThatSounds) {
    const Succession& s = GetParam();
    Clock::time_point switched;
    const Recording recording = Record(
        [&] {
            speaker_.PlayWave(s.first);
            std::this_thread::sleep_for(s.gap);
            switched = Clock::now();
            speaker_.PlayWave(s.second);
        },
        milliseconds(1000));
    const auto first = FirstLoud(recording.samples, Audible);
    const auto last = LastLoud(recording.samples, Audible);
    ASSERT_TRUE(first && last) << "nothing was heard";
    const std::size_t at = recording.IndexAt(switched);

    const SampleSpan after = Slice(recording, at, recording.samples.size());
    EXPECT_TRUE(HoldsWhole(after, s.second, LatencyAllowance))
        << "from the request on, the second cue whole and nothing more of the first";
    if (s.gap >= milliseconds(100)) {
        const SampleSpan before = Slice(recording, *first + Samples(milliseconds(10)),
                                        at - *first - Samples(milliseconds(20)));
        EXPECT_GT(LevelOf(s.first, before), Present) << "the first cue sounded until the request";
    }
    // From just after the request to the end, window by window, the first
    // cue is gone.
    const std::size_t window = Samples(milliseconds(50));
    for (std::size_t from = at + LatencyAllowance; from + window <= *last; from += window) {
        const SampleSpan part = Slice(recording, from, window);
        EXPECT_LT(LevelOf(s.first, part), std::max(0.1 * LevelOf(s.second, part), Audible))
            << s.first << " still heard " << Seconds(from - at) << " s after " << s.second;
    }
}

INSTANTIATE_TEST_SUITE_P(SdlSpeaker, CutsOff,
                         ::testing::Values(Succession{"0.wav", "3.wav", milliseconds(150)},
                                           Succession{"3.wav", "1.wav", milliseconds(300)},
                                           // A press at once followed by a wrong release.
                                           Succession{"2.wav", "wrong.wav", milliseconds(0)}),
                         [](const auto& info) {
                             const auto stem = [](const std::string& n) {
                                 return n.substr(0, n.find('.'));
                             };
                             return stem(info.param.first) + "_by_" + stem(info.param.second) +
                                    "_after_" + std::to_string(info.param.gap.count()) + "ms";
                         });

class PassesOver : public SdlSpeakerTest, public ::testing::WithParamInterface<std::string> {};

// A name that leads to nothing playable is silent and changes nothing: asked
// for while a cue sounds, it leaves that cue to play on.
TEST_P(PassesOver, AFileThatCannotBePlayed) {
    const std::string bad = GetParam();
    Clock::time_point cueAsked;
    const Recording recording = Record(
        [&] {
            speaker_.PlayWave(bad);
            speaker_.PlayWave(bad);
            std::this_thread::sleep_for(milliseconds(300));
            cueAsked = Clock::now();
            speaker_.PlayWave("1.wav");
            std::this_thread::sleep_for(milliseconds(100));
            speaker_.PlayWave(bad);
        },
        milliseconds(700));
    const std::size_t at = recording.IndexAt(cueAsked);
    EXPECT_LT(PeakLevel(Slice(recording, 0, at)), Audible) << "something was heard for " << bad;
    EXPECT_TRUE(HoldsWhole(recording.samples, "1.wav")) << "1.wav plays on in full, alone";
    const SampleSpan after =
        Slice(recording, at + Samples(milliseconds(150)), Samples(milliseconds(200)));
    EXPECT_GT(LevelOf("1.wav", after), Present);
}

INSTANTIATE_TEST_SUITE_P(SdlSpeaker, PassesOver,
                         ::testing::Values("", "missing.wav", "empty.wav", "noise.wav",
                                           "garbled.wav", "truncated-header.wav",
                                           "cut-after-header.wav", "no-samples.wav", "folder.wav"),
                         [](const auto& info) {
                             std::string name = info.param.empty() ? "empty_name" : info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// A file is read once: what it held then is what plays, even after it changes
// on disk, and one that could not be played stays unplayed.
TEST_F(SdlSpeakerTest, ReadsEachFileOnce) {
    CopyFile("2.wav", "kept.wav");
    Clock::time_point lateAsked;
    Clock::time_point keptAsked;
    const Recording recording = Record(
        [&] {
            speaker_.PlayWave("kept.wav");
            speaker_.PlayWave("late.wav");
            CopyFile("0.wav", "kept.wav");
            CopyFile("3.wav", "late.wav");
            std::this_thread::sleep_for(milliseconds(600));
            lateAsked = Clock::now();
            speaker_.PlayWave("late.wav");
            std::this_thread::sleep_for(milliseconds(600));
            keptAsked = Clock::now();
            speaker_.PlayWave("kept.wav");
        },
        milliseconds(700));
    fs::remove("kept.wav");
    fs::remove("late.wav");
    const std::size_t late = recording.IndexAt(lateAsked);
    const std::size_t kept = recording.IndexAt(keptAsked);
    EXPECT_LT(PeakLevel(Slice(recording, late, kept - late)), Audible) << "late.wav stays unplayed";
    const SampleSpan again =
        Slice(recording, kept + Samples(milliseconds(60)), Samples(milliseconds(200)));
    EXPECT_GT(LevelOf("2.wav", again), Present) << "kept.wav sounds as it was first read";
    EXPECT_LT(LevelOf("0.wav", again), 0.01);
}

// The desktop's volume mixer lists the game by name and icon.
TEST_F(SdlSpeakerTest, NamesItsStreamForTheVolumeMixer) {
    std::unique_ptr<FILE, int (*)(FILE*)> pactl(popen("pactl list sink-inputs", "r"), pclose);
    ASSERT_TRUE(pactl);
    std::string listing;
    char buffer[4096];
    while (const std::size_t got = fread(buffer, 1, sizeof buffer, pactl.get()))
        listing.append(buffer, got);

    // One block per stream, each opening with "Sink Input #".
    std::string ours;
    for (std::size_t at = listing.find("Sink Input #"); at != std::string::npos;) {
        const std::size_t next = listing.find("Sink Input #", at + 1);
        const std::string block = listing.substr(at, next - at);
        if (block.find("application.name = \"Quadrelle\"") != std::string::npos) ours = block;
        at = next;
    }
    ASSERT_FALSE(ours.empty()) << "no stream named Quadrelle in:\n" << listing;
    EXPECT_NE(ours.find("application.icon_name = \"io.github.quadrelle.Quadrelle\""),
              std::string::npos)
        << ours;
    EXPECT_NE(ours.find("media.name = \"Sound cues\""), std::string::npos) << ours;
}

// SDL would take Ctrl+C and TERM for itself, and the game would no longer
// close on them.
TEST(SdlSpeaker, LeavesInterruptAndTerminateToTheProgram) {
    struct sigaction before[2]{};
    const int signals[2] = {SIGINT, SIGTERM};
    for (int i = 0; i < 2; ++i) sigaction(signals[i], nullptr, &before[i]);
    SdlSpeaker speaker;
    ASSERT_TRUE(WaitForDevice(speaker));
    for (int i = 0; i < 2; ++i) {
        struct sigaction after {};
        sigaction(signals[i], nullptr, &after);
        EXPECT_EQ(after.sa_handler, before[i].sa_handler) << strsignal(signals[i]);
    }
}

}  // namespace
}  // namespace quadrelle::testing
