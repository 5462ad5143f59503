// What CueSpeaker makes a real sound server play, recorded from the monitor of
// a null sink. Run under tests/support/with-servers.sh --sound=pulseaudio or
// --sound=pipewire.
#include "sound/cuespeaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/game.h"
#include "tests/support/fifo.h"
#include "tests/support/monitorrecorder.h"
#include "tests/support/scratchdirectory.h"
#include "tests/support/speakerprobe.h"
#include "tests/support/stderrcapture.h"
#include "tests/support/toneanalysis.h"
#include "tests/support/unreadablefile.h"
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
// How long a cut-off cue may still be heard after the call that cut it: it
// plays out what the server holds of it, and its fade.
constexpr std::size_t CutAllowance =
    LatencyAllowance + Rate * CueSpeaker::Queued.count() / 1000 + CutFadeFrames;
// The null sink mixes a few milliseconds ahead of its clock and its monitor
// hands that over at once, so a cue can seem to begin a little before the
// call that asked for it.
constexpr milliseconds MixedAhead(5);
// Clearly there: the cues' tones are some 0.3 of full scale.
constexpr double Present = 0.05;
// Far beyond what a call costs, far below what a player notices as a stall: a
// call that takes longer has read or waited on something it should not.
constexpr milliseconds CallLimit(100);
// What the process may take on for a file that cannot be played: a cue's
// worth, far below what reading a huge file or believing a lying header
// would cost.
constexpr std::size_t MemoryAllowance = 32 << 20;

// Every cue the game plays, as the rules name them.
const std::vector<std::string> GameCues(quadrelle::CueNames.begin(), quadrelle::CueNames.end());

std::size_t Samples(milliseconds time) {
    return static_cast<std::size_t>(Rate * time.count() / 1000);
}
double Seconds(std::size_t samples) {
    return static_cast<double>(samples) / Rate;
}
std::string InMilliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", 1000 * seconds);
    return text;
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

std::string LittleEndian32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A cue file as the synthesiser writes it, its 44-byte header made to claim
// `dataBytes` of samples.
std::string Claiming(const std::string& cue, std::uint32_t dataBytes) {
    std::string header = cue.substr(0, 44);
    header.replace(4, 4, LittleEndian32(36 + dataBytes));
    header.replace(40, 4, LittleEndian32(dataBytes));
    return header;
}

// 100 MB of sound: 1.wav's samples over and over, under a header that claims
// them all. Written piece by piece, so that the test itself never holds it.
void WriteHugeCue(const fs::path& path) {
    constexpr std::uint32_t DataBytes = 100 << 20;
    const std::string cue = ReadBytes("1.wav");
    std::string piece;
    while (piece.size() < (1 << 20)) piece += cue.substr(44);
    piece.resize(1 << 20);
    std::ofstream file(path, std::ios::binary);
    file << Claiming(cue, DataBytes);
    for (std::uint32_t written = 0; written < DataBytes; written += piece.size()) {
        file.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
}

// What the system counts of this process's memory: resident, and reserved
// whether touched or not.
struct Memory {
    std::size_t resident = 0;
    std::size_t reserved = 0;
};

Memory MemoryNow() {
    Memory memory;
    std::ifstream status("/proc/self/status");
    std::string key;
    std::size_t kilobytes = 0;
    while (status >> key) {
        if (key == "VmRSS:" && status >> kilobytes) memory.resident = kilobytes << 10;
        if (key == "VmSize:" && status >> kilobytes) memory.reserved = kilobytes << 10;
    }
    return memory;
}

::testing::AssertionResult StaysBounded(const Memory& before, const Memory& after) {
    const auto grown = [](std::size_t from, std::size_t to) { return to > from ? to - from : 0; };
    const std::size_t resident = grown(before.resident, after.resident);
    const std::size_t reserved = grown(before.reserved, after.reserved);
    if (resident < MemoryAllowance && reserved < 2 * MemoryAllowance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "memory grew by " << (resident >> 20) << " MiB resident, " << (reserved >> 20)
           << " MiB reserved";
}

// The cue files and some that cannot be played, in a directory that is the
// current one while the tests run: a speaker given no folder reads from there.
class SpeakerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        directory_ = std::make_unique<ScratchDirectory>();
        const fs::path cues = QUADRELLE_CUE_DIR;
        for (const std::string& name : GameCues) {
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
        // Samples at 5 a second, stretched to the device's 44100: more than
        // an hour of sound from 40 KB.
        std::string slow = cue;
        slow.replace(24, 8, LittleEndian32(5) + LittleEndian32(10));
        WriteFile(directory_->path() / "too-slow.wav", slow);
        // All of 1.wav's samples, under a header that claims 1 GiB of them.
        WriteFile(directory_->path() / "overlong.wav", Claiming(cue, 1 << 30) + cue.substr(44));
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
bool WaitForDevice(const CueSpeaker& speaker) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!SpeakerProbe::hasDevice(speaker) && Clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(5));
    }
    return SpeakerProbe::hasDevice(speaker);
}

// Records the sink while `play` runs, and `tail` after it, and on until every
// stream rests, when all that was played has been heard. A take tells
// nothing of the speaker, and is taken again, up to Takes times, where the
// recorder lost samples (Recording::behind), or where the sink played
// silence amid the sound while `speaker`'s queue never ran dry: the server
// then skipped a period of what it held, as it does when the host takes its
// core away for longer than a period.
Recording Record(const CueSpeaker& speaker, const std::function<void()>& play, milliseconds tail) {
    constexpr int Takes = 3;
    for (int take = 1;; ++take) {
        MonitorRecorder recorder;
        if (!recorder.WaitUntilRunning()) {
            ADD_FAILURE() << "the recorder got nothing from the monitor";
            return {};
        }
        const int underflows = SpeakerProbe::underflows(speaker);
        play();
        std::this_thread::sleep_for(tail);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!SpeakerProbe::resting(speaker) && Clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(10));
        }
        Recording recording = recorder.Stop();
        std::string lost;
        if (recording.LostSamples()) {
            lost = "the recorder lost " +
                   InMilliseconds(std::chrono::duration<double>(recording.behind).count()) +
                   " of the sink's samples";
        } else if (const auto silence = SilenceAmidSound(recording.samples, Rate, Audible);
                   silence && SpeakerProbe::underflows(speaker) == underflows) {
            lost =
                "the server skipped " + InMilliseconds(Seconds(*silence)) + " of the sound it held";
        }
        if (lost.empty()) return recording;
        std::printf("take %d: %s\n", take, lost.c_str());
        if (take == Takes) {
            ADD_FAILURE() << "in each of " << Takes
                          << " takes, sound was lost on the way: " << lost;
            return recording;
        }
    }
}

class CueSpeakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WaitForDevice(speaker_)) << "no output device on the test's sound server";
    }

    CueSpeaker speaker_;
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

class PlaysEachCue : public CueSpeakerTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PlaysEachCue, WholeAndNoOther) {
    const std::string cue = GetParam();
    const Recording recording = Record(
        speaker_, [&] { speaker_.playCue(cue); }, milliseconds(900));
    const auto first = FirstLoud(recording.samples, Audible);
    ASSERT_TRUE(first) << "nothing was heard";
    EXPECT_TRUE(HoldsWhole(recording.samples, cue)) << "the cue is heard whole, nothing cut";

    const SampleSpan body =
        Slice(recording, *first + Samples(milliseconds(30)), Samples(milliseconds(200)));
    const double level = LevelOf(cue, body);
    EXPECT_GT(level, Present);
    for (const std::string& other : GameCues) {
        if (other == cue) continue;
        EXPECT_LT(LevelOf(other, body), 0.1 * level) << other << "'s tone is heard too";
    }
}

INSTANTIATE_TEST_SUITE_P(CueSpeaker, PlaysEachCue, ::testing::ValuesIn(GameCues),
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

class CutsOff : public CueSpeakerTest, public ::testing::WithParamInterface<Succession> {};

// A request while a cue sounds stops that cue and starts the new one at once;
// nothing waits in a queue.
TEST_P(CutsOff, TheCueThatSounds) {
    const Succession& s = GetParam();
    Clock::time_point switched;
    const Recording recording = Record(
        speaker_,
        [&] {
            speaker_.playCue(s.first);
            std::this_thread::sleep_for(s.gap);
            switched = Clock::now();
            speaker_.playCue(s.second);
        },
        milliseconds(1000));
    const auto first = FirstLoud(recording.samples, Audible);
    const auto last = LastLoud(recording.samples, Audible);
    ASSERT_TRUE(first && last) << "nothing was heard";
    const std::size_t at = recording.IndexAt(switched);

    const SampleSpan after = Slice(recording, at, recording.samples.size());
    EXPECT_TRUE(HoldsWhole(after, s.second, CutAllowance))
        << "from the request on, the second cue whole and nothing more of the first";
    if (s.gap >= milliseconds(100)) {
        const SampleSpan before = Slice(recording, *first + Samples(milliseconds(10)),
                                        at - *first - Samples(milliseconds(20)));
        EXPECT_GT(LevelOf(s.first, before), Present) << "the first cue sounded until the request";
    }
    // From just after the request to the end, window by window, the first
    // cue is gone.
    const std::size_t window = Samples(milliseconds(50));
    for (std::size_t from = at + CutAllowance; from + window <= *last; from += window) {
        const SampleSpan part = Slice(recording, from, window);
        EXPECT_LT(LevelOf(s.first, part), std::max(0.1 * LevelOf(s.second, part), Audible))
            << s.first << " still heard " << Seconds(from - at) << " s after " << s.second;
    }
}

INSTANTIATE_TEST_SUITE_P(CueSpeaker, CutsOff,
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

// Written straight to the sound server, a cue does not wait behind what the
// server holds queued of the cue before (some 50 ms): it is heard well before
// that queue would have played out, within the server's period and the
// judging window's length of the call.
TEST_F(CueSpeakerTest, StartsAheadOfWhatIsQueued) {
    constexpr milliseconds Soon(30);
    std::vector<Clock::time_point> switches;
    const Recording recording = Record(
        speaker_,
        [&] {
            switches.clear();
            speaker_.playCue("0.wav");
            for (int i = 0; i < 6; ++i) {
                // Off the beat of the server's refills.
                std::this_thread::sleep_for(milliseconds(150 + 7 * i));
                switches.push_back(Clock::now());
                speaker_.playCue(i % 2 == 0 ? "3.wav" : "0.wav");
            }
        },
        milliseconds(600));
    const std::size_t step = Samples(milliseconds(2));
    const std::size_t window = Samples(milliseconds(8));
    std::vector<double> delays;
    for (std::size_t i = 0; i < switches.size(); ++i) {
        const std::string cue = i % 2 == 0 ? "3.wav" : "0.wav";
        const std::size_t at = recording.IndexAt(switches[i]) - Samples(MixedAhead);
        std::optional<std::size_t> heard;
        for (std::size_t from = at; from < at + Samples(milliseconds(100)); from += step) {
            if (LevelOf(cue, Slice(recording, from, window)) > Present) {
                heard = from + window - at;
                break;
            }
        }
        ASSERT_TRUE(heard) << cue << " was not heard after switch " << i;
        delays.push_back(Seconds(*heard) * 1000);
    }
    std::sort(delays.begin(), delays.end());
    EXPECT_LT(delays[delays.size() / 2], static_cast<double>(Soon.count()))
        << "the cues waited behind the queue: " << ::testing::PrintToString(delays) << " ms";
}

class CutsWithoutAClick : public CueSpeakerTest,
                          public ::testing::WithParamInterface<milliseconds> {};

// Cut after cut, no click and no gap, and each cue from its cut on whole:
// around each cut, nothing sounds above the cues' band but about what the
// tones leave there as they play alone. So too when the game's sound thread
// stands still at each cut, the worst moment, for as long as a busy machine
// may hold it: the new cue then starts that much later, and nothing else.
TEST_P(CutsWithoutAClick, EvenWhenTheSoundThreadStalls) {
    const milliseconds stall = GetParam();
    SpeakerProbe::stallBeforeEachCut(speaker_, stall);
    // Each cue is cut well into its body, the cuts falling on different
    // parts of its wave.
    const std::vector<std::pair<std::string, milliseconds>> cues{
        {"0.wav", milliseconds(150)},     {"3.wav", milliseconds(110)},
        {"1.wav", milliseconds(170)},     {"2.wav", milliseconds(130)},
        {"wrong.wav", milliseconds(190)}, {"3.wav", milliseconds(0)}};
    std::vector<Clock::time_point> asked;
    const int underflows = SpeakerProbe::underflows(speaker_);
    const Recording recording = Record(
        speaker_,
        [&] {
            asked.clear();
            for (const auto& [cue, wait] : cues) {
                asked.push_back(Clock::now());
                speaker_.playCue(cue);
                std::this_thread::sleep_for(wait);
            }
        },
        milliseconds(800));
    EXPECT_EQ(SpeakerProbe::underflows(speaker_), underflows) << "a stream ran dry";
    const auto first = FirstLoud(recording.samples, Audible);
    ASSERT_TRUE(first) << "nothing was heard";
    const SampleSpan before =
        Slice(recording, *first + Samples(milliseconds(20)), Samples(milliseconds(100)));
    const double limit = std::max(10 * HighBandPeak(before, Rate, ClickBand), 0.0002);
    const std::size_t last = recording.IndexAt(asked.back());
    EXPECT_FALSE(HasGap(Slice(recording, *first, last - *first))) << "the playing had a gap";
    EXPECT_TRUE(HoldsWhole(Slice(recording, last, recording.samples.size()), cues.back().first,
                           CutAllowance + Samples(stall)))
        << "the last cue is heard whole";
    for (std::size_t i = 1; i < asked.size(); ++i) {
        // From a little before the request to well after it, wherever the
        // output's latency, the stall and the queue put the cut.
        const SampleSpan around =
            Slice(recording, recording.IndexAt(asked[i]) - Samples(milliseconds(20)),
                  Samples(milliseconds(20)) + CutAllowance + Samples(stall));
        const double peak = HighBandPeak(around, Rate, ClickBand);
        EXPECT_LT(peak, limit) << "a click where " << cues[i].first << " cuts off "
                               << cues[i - 1].first;
    }
}

INSTANTIATE_TEST_SUITE_P(CueSpeaker, CutsWithoutAClick,
                         ::testing::Values(milliseconds(0), milliseconds(10), milliseconds(20),
                                           milliseconds(40)),
                         [](const auto& info) {
                             return "stalled_" + std::to_string(info.param.count()) + "ms";
                         });

// Names that lead to nothing a cue can be made of.
const std::vector<std::string> Unplayable = {"missing.wav",
                                             "empty.wav",
                                             "noise.wav",
                                             "garbled.wav",
                                             "truncated-header.wav",
                                             "cut-after-header.wav",
                                             "no-samples.wav",
                                             "folder.wav",
                                             "too-slow.wav",
                                             "huge.wav",
                                             "fifo.wav",
                                             "unreadable.wav"};

// What lies under a name only while a test runs, where the others lie in the
// test directory throughout: a FIFO, a file that cannot be read, a huge file.
class Obstacle {
public:
    explicit Obstacle(const std::string& name) : name_(name) {
        if (name == "fifo.wav") {
            fifo_.emplace(name);
            if (!fifo_->made()) unavailable = "no FIFO could be made here";
        } else if (name == "unreadable.wav") {
            unreadable_.emplace(name, ReadBytes("1.wav"));
            if (!unreadable_->Unreadable()) {
                unavailable = "a file cannot be made unreadable to this test here";
            }
        } else if (name == "huge.wav") {
            WriteHugeCue(name);
        }
    }
    ~Obstacle() {
        if (name_ == "huge.wav") fs::remove(name_);
    }
    Obstacle(const Obstacle&) = delete;
    Obstacle& operator=(const Obstacle&) = delete;

    // Opening a FIFO for reading waits for a writer: nothing may.
    bool OpenedAsAFifo() const { return fifo_ && fifo_->ReadersSeen() > 0; }

    // Why this one cannot be set up here; empty if it can.
    std::string unavailable;

private:
    std::string name_;
    std::optional<Fifo> fifo_;
    std::optional<UnreadableFile> unreadable_;
};

using PassesOver = ::testing::TestWithParam<std::string>;

// A name that leads to nothing playable is silent and changes nothing: asked
// for while a cue sounds, it leaves that cue to play on. Asked for again and
// again, it costs next to nothing each time, prints nothing and takes up no
// memory.
TEST_P(PassesOver, AFileThatCannotBePlayed) {
    const std::string bad = GetParam();
    const Obstacle obstacle(bad);
    if (!obstacle.unavailable.empty()) GTEST_SKIP() << obstacle.unavailable;
    // Made after the obstacle, so that its thread, which reads the files, is
    // as unable to read an unreadable one as this one is.
    CueSpeaker speaker;
    ASSERT_TRUE(WaitForDevice(speaker)) << "no output device on the test's sound server";
    milliseconds slowest(0);
    const auto play = [&](const std::string& name) {
        const auto start = Clock::now();
        speaker.playCue(name);
        slowest = std::max(slowest, std::chrono::duration_cast<milliseconds>(Clock::now() - start));
    };
    Clock::time_point cueAsked;
    Memory before;
    Memory after;
    StderrCapture errors;
    const Recording recording = Record(
        speaker,
        [&] {
            before = MemoryNow();
            for (int i = 0; i < 20; ++i) {
                play(bad);
                std::this_thread::sleep_for(milliseconds(15));
            }
            cueAsked = Clock::now();
            play("1.wav");
            std::this_thread::sleep_for(milliseconds(100));
            for (int i = 0; i < 5; ++i) play(bad);
            after = MemoryNow();
        },
        milliseconds(700));
    EXPECT_EQ(errors.Stop(), "") << "printed on stderr";
    const std::size_t at = recording.IndexAt(cueAsked);
    EXPECT_LT(PeakLevel(Slice(recording, 0, at - Samples(MixedAhead))), Audible)
        << "something was heard for " << bad;
    EXPECT_TRUE(HoldsWhole(recording.samples, "1.wav")) << "1.wav plays on in full, alone";
    const SampleSpan later =
        Slice(recording, at + Samples(milliseconds(150)), Samples(milliseconds(200)));
    EXPECT_GT(LevelOf("1.wav", later), Present);
    EXPECT_LT(slowest, CallLimit);
    EXPECT_TRUE(StaysBounded(before, after));
    EXPECT_FALSE(obstacle.OpenedAsAFifo());
}

std::string TestName(const std::string& file) {
    std::string name = file.empty() ? "empty_name" : file;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(CueSpeaker, PassesOver, ::testing::ValuesIn([] {
                             std::vector<std::string> names{""};
                             names.insert(names.end(), Unplayable.begin(), Unplayable.end());
                             return names;
                         }()),
                         [](const auto& info) { return TestName(info.param); });

// A file whose header claims more than it holds plays what it holds, and the
// game sets aside no room for the rest.
TEST_F(CueSpeakerTest, PlaysAsMuchOfAFileAsItHolds) {
    Memory before;
    Memory after;
    const Recording recording = Record(
        speaker_,
        [&] {
            before = MemoryNow();
            speaker_.playCue("overlong.wav");
            after = MemoryNow();
        },
        milliseconds(700));
    EXPECT_TRUE(HoldsWhole(recording.samples, "1.wav")) << "the samples of 1.wav it holds";
    EXPECT_TRUE(StaysBounded(before, after));
}

// The cues given to read ahead are read as soon as the device is open, from
// the folder given, whatever the current directory is then; their first
// playCue plays what was read, even when the file has changed since.
TEST(CueSpeakerReadingAhead, PlaysWhatWasReadWhenTheDeviceOpened) {
    const fs::path folder = fs::current_path();
    CopyFile("2.wav", "ahead.wav");
    // Elsewhere than the folder given, as the game is when started from another.
    fs::current_path(fs::temp_directory_path());
    auto speaker = std::make_unique<CueSpeaker>(std::vector<std::string>{"ahead.wav"}, folder);
    const bool opened = WaitForDevice(*speaker);
    fs::current_path(folder);
    ASSERT_TRUE(opened) << "no output device on the test's sound server";
    CopyFile("0.wav", "ahead.wav");

    Clock::time_point asked;
    const Recording recording = Record(
        *speaker,
        [&] {
            asked = Clock::now();
            speaker->playCue("ahead.wav");
        },
        milliseconds(600));
    speaker.reset();
    fs::remove("ahead.wav");
    const SampleSpan heard = Slice(recording, recording.IndexAt(asked) + Samples(milliseconds(60)),
                                   Samples(milliseconds(200)));
    EXPECT_GT(LevelOf("2.wav", heard), Present) << "ahead.wav sounds as it was read ahead";
    EXPECT_LT(LevelOf("0.wav", heard), 0.01);
}

// Given to read ahead, a name that leads to nothing playable holds up neither
// the device nor the game: it is passed over, prints nothing and takes up no
// memory, and the cues beside it play.
TEST(CueSpeakerReadingAhead, PassesOverFilesThatCannotBePlayed) {
    std::vector<std::unique_ptr<Obstacle>> obstacles;
    for (const std::string& name : Unplayable) {
        obstacles.push_back(std::make_unique<Obstacle>(name));
        if (!obstacles.back()->unavailable.empty()) {
            std::printf("%s: %s\n", name.c_str(), obstacles.back()->unavailable.c_str());
        }
    }
    std::vector<std::string> preload = Unplayable;
    preload.push_back("2.wav");

    StderrCapture errors;
    const Memory before = MemoryNow();
    auto speaker = std::make_unique<CueSpeaker>(preload);
    ASSERT_TRUE(WaitForDevice(*speaker)) << "the device never came: reading ahead hung";
    const Memory after = MemoryNow();
    Clock::time_point cueAsked;
    const Recording recording = Record(
        *speaker,
        [&] {
            for (const std::string& name : Unplayable) speaker->playCue(name);
            std::this_thread::sleep_for(milliseconds(200));
            cueAsked = Clock::now();
            speaker->playCue("2.wav");
        },
        milliseconds(700));
    speaker.reset();
    EXPECT_EQ(errors.Stop(), "") << "printed on stderr";

    const std::size_t at = recording.IndexAt(cueAsked);
    EXPECT_LT(PeakLevel(Slice(recording, 0, at - Samples(MixedAhead))), Audible)
        << "something was heard";
    EXPECT_TRUE(HoldsWhole(recording.samples, "2.wav")) << "2.wav plays in full, alone";
    EXPECT_LT(after.resident - std::min(after.resident, before.resident), MemoryAllowance);
    for (const auto& obstacle : obstacles) EXPECT_FALSE(obstacle->OpenedAsAFifo());
}

// A file is read once: what it held then is what plays, even after it changes
// on disk, and one that could not be played stays unplayed.
TEST_F(CueSpeakerTest, ReadsEachFileOnce) {
    CopyFile("2.wav", "kept.wav");
    Clock::time_point lateAsked;
    Clock::time_point keptAsked;
    const Recording recording = Record(
        speaker_,
        [&] {
            speaker_.playCue("kept.wav");
            speaker_.playCue("late.wav");
            // The device thread reads them as it takes them in hand.
            std::this_thread::sleep_for(milliseconds(100));
            CopyFile("0.wav", "kept.wav");
            CopyFile("3.wav", "late.wav");
            std::this_thread::sleep_for(milliseconds(600));
            lateAsked = Clock::now();
            speaker_.playCue("late.wav");
            std::this_thread::sleep_for(milliseconds(600));
            keptAsked = Clock::now();
            speaker_.playCue("kept.wav");
        },
        milliseconds(700));
    fs::remove("kept.wav");
    fs::remove("late.wav");
    const std::size_t late = recording.IndexAt(lateAsked);
    const std::size_t kept = recording.IndexAt(keptAsked);
    // Up to a little before kept.wav is asked for: the recording's clock may
    // place a cue's first samples that much early, as after a quiet spell.
    const std::size_t beforeKept = kept - Samples(milliseconds(20));
    EXPECT_LT(PeakLevel(Slice(recording, late, beforeKept - late)), Audible)
        << "late.wav stays unplayed";
    const SampleSpan again =
        Slice(recording, kept + Samples(milliseconds(60)), Samples(milliseconds(200)));
    EXPECT_GT(LevelOf("2.wav", again), Present) << "kept.wav sounds as it was first read";
    EXPECT_LT(LevelOf("0.wav", again), 0.01);
}

// The sound server's own account of the game's stream, empty if it has none;
// `listing` gets all of its streams.
std::string OurStream(std::string& listing) {
    std::unique_ptr<FILE, int (*)(FILE*)> pactl(popen("pactl list sink-inputs", "r"), pclose);
    if (!pactl) return {};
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
    return ours;
}

// Context switches of every thread of this process so far.
std::size_t WakeUps() {
    std::size_t count = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        std::string key;
        std::size_t value = 0;
        while (status >> key) {
            if (key.ends_with("ctxt_switches:") && status >> value) count += value;
        }
    }
    return count;
}

// A game waiting for its player keeps its stream resting, corked: neither
// the sound server nor the game's sound thread wakes for it. The cue before
// the rest plays out whole and the rest does not click; the next cue is
// heard at once, and whole.
TEST_F(CueSpeakerTest, RestsWhenQuietAndPlaysTheNextCueAtOnce) {
    {
        const Recording played = Record(
            speaker_,
            [&] {
                speaker_.playCue("0.wav");
                const auto deadline = Clock::now() + std::chrono::seconds(10);
                std::this_thread::sleep_for(milliseconds(500));
                while (!SpeakerProbe::resting(speaker_) && Clock::now() < deadline) {
                    std::this_thread::sleep_for(milliseconds(20));
                }
            },
            milliseconds(200));
        ASSERT_TRUE(SpeakerProbe::resting(speaker_)) << "the stream played on in silence";
        const auto first = FirstLoud(played.samples, Audible);
        ASSERT_TRUE(first) << "the cue before the rest was not heard";
        const SampleSpan body =
            Slice(played, *first + Samples(milliseconds(20)), Samples(milliseconds(100)));
        const double limit = std::max(10 * HighBandPeak(body, Rate, ClickBand), 0.0002);
        const ::testing::AssertionResult whole = HoldsWhole(played.samples, "0.wav");
        const double peak = HighBandPeak(played.samples, Rate, ClickBand);
        const std::string problem =
            HasGap(Slice(played, *first + Samples(milliseconds(20)), Samples(milliseconds(380))))
                ? "the playing had a gap"
            : !whole
                ? std::string("the cue before the rest was not heard whole: ") + whole.message()
            : peak >= limit ? "the rest clicked (" + std::to_string(peak) + ")"
                            : "";
        EXPECT_EQ(problem, "");
    }

    std::string listing;
    EXPECT_NE(OurStream(listing).find("Corked: yes"), std::string::npos)
        << "the server does not have the stream resting:\n"
        << listing;
    const std::size_t before = WakeUps();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LE(WakeUps() - before, 5u) << "woke while resting";

    Clock::time_point asked;
    const Recording recording = Record(
        speaker_,
        [&] {
            asked = Clock::now();
            speaker_.playCue("2.wav");
        },
        milliseconds(700));
    const std::size_t at = recording.IndexAt(asked);
    const auto onset = FirstLoud(SampleSpan(recording.samples).subspan(at), Audible);
    ASSERT_TRUE(onset) << "the cue after the quiet spell was not heard";
    EXPECT_LT(*onset, LatencyAllowance) << "it began " << Seconds(*onset) * 1000 << " ms late";
    EXPECT_TRUE(HoldsWhole(recording.samples, "2.wav"));
    EXPECT_GT(LevelOf("2.wav", Slice(recording, at + *onset + Samples(milliseconds(50)),
                                     Samples(milliseconds(200)))),
              Present);
}

// The desktop's volume mixer lists the game by name and icon.
TEST_F(CueSpeakerTest, NamesItsStreamForTheVolumeMixer) {
    std::string listing;
    const std::string ours = OurStream(listing);
    ASSERT_FALSE(ours.empty()) << "no stream named Quadrelle in:\n" << listing;
    EXPECT_NE(ours.find("application.icon_name = \"io.github.quadrelle.Quadrelle\""),
              std::string::npos)
        << ours;
    EXPECT_NE(ours.find("media.name = \"Sound cues\""), std::string::npos) << ours;
}

// The sound thread takes neither Ctrl+C nor TERM from the program, which
// closes on them.
TEST(CueSpeaker, LeavesInterruptAndTerminateToTheProgram) {
    struct sigaction before[2]{};
    const int signals[2] = {SIGINT, SIGTERM};
    for (int i = 0; i < 2; ++i) sigaction(signals[i], nullptr, &before[i]);
    CueSpeaker speaker;
    ASSERT_TRUE(WaitForDevice(speaker));
    for (int i = 0; i < 2; ++i) {
        struct sigaction after {};
        sigaction(signals[i], nullptr, &after);
        EXPECT_EQ(after.sa_handler, before[i].sa_handler) << strsignal(signals[i]);
    }
}

}  // namespace
}  // namespace quadrelle::testing
