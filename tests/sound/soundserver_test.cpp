// CueSpeaker when the sound server is not there, goes away, comes back or
// hangs: the game must never wait on it, and nothing it prints may reach the
// player. Each test starts the servers it needs and stops them by process id.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/game.h"
#include "sound/cuespeaker.h"
#include "tests/support/monitorrecorder.h"
#include "tests/support/pulseserver.h"
#include "tests/support/scratchdirectory.h"
#include "tests/support/speakerprobe.h"
#include "tests/support/stderrcapture.h"
#include "tests/support/toneanalysis.h"
#include "tests/support/wavefile.h"

namespace quadrelle::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Far beyond what any of these calls costs, far below what a player notices
// as a stall: a call that takes longer has waited on the sound server.
constexpr milliseconds CallLimit(100);
// Closing waits a while for a hung server to let go, then closes regardless.
constexpr milliseconds CloseLimit(3000);

milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// The cues the game reads ahead, as it does.
std::vector<std::string> GameCues() {
    return {quadrelle::CueNames.begin(), quadrelle::CueNames.end()};
}

// The cue files are played from the folder the build wrote them to.
class SoundServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        fs::current_path(QUADRELLE_CUE_DIR);
    }
    void TearDown() override { fs::current_path(previous_); }

    // Plays a cue every `tick` for `length`, as the game's playback does, and
    // returns the slowest call.
    static milliseconds PlayRound(CueSpeaker& speaker, milliseconds length, milliseconds tick) {
        milliseconds slowest(0);
        const auto end = Clock::now() + length;
        for (int i = 0; Clock::now() < end; ++i) {
            const auto start = Clock::now();
            speaker.playCue(std::to_string(i % 4) + ".wav");
            slowest = std::max(slowest, Since(start));
            std::this_thread::sleep_for(tick);
        }
        return slowest;
    }

    // Keeps playing until the speaker has (or has no longer) a device, as a
    // game would; false if that did not happen before `limit`.
    static bool PlayUntil(CueSpeaker& speaker, bool hasDevice, milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (SpeakerProbe::hasDevice(speaker) != hasDevice && Clock::now() < deadline) {
            speaker.playCue("0.wav");
            std::this_thread::sleep_for(milliseconds(50));
        }
        return SpeakerProbe::hasDevice(speaker) == hasDevice;
    }

    // Whether `cue`'s tone, the strongest in its file, is heard when played now.
    static ::testing::AssertionResult Sounds(CueSpeaker& speaker, const std::string& cue) {
        const auto wave = ReadWaveFile(cue);
        if (!wave || wave->samples.size() < 10000)
            return ::testing::AssertionFailure() << "no " << cue;
        const double hz = DominantFrequency(SampleSpan(wave->samples).subspan(2000, 8000),
                                            Recording::Rate, 60.0, 2000.0);
        MonitorRecorder recorder;
        if (!recorder.WaitUntilRunning()) return ::testing::AssertionFailure() << "no recording";
        speaker.playCue(cue);
        std::this_thread::sleep_for(milliseconds(600));
        const Recording recording = recorder.Stop();
        const auto first = FirstLoud(recording.samples, 0.005);
        if (!first) return ::testing::AssertionFailure() << cue << " was not heard";
        const SampleSpan body = SampleSpan(recording.samples).subspan(*first + 1000, 8000);
        const double level = ToneLevel(body, Recording::Rate, hz);
        if (level < 0.1) {
            return ::testing::AssertionFailure()
                   << cue << " was heard without its tone at " << hz << " Hz";
        }
        return ::testing::AssertionSuccess();
    }

    ScratchDirectory scratch_;

private:
    fs::path previous_;
};

// Where no sound server is to be had, the game plays a whole round in
// silence, asks for one again, and prints not a word.
TEST_F(SoundServerTest, WithoutAnyPlaysSilentlyAndQuietly) {
    const fs::path& dir = scratch_.path();
    setenv("PULSE_SERVER", ("unix:" + (dir / "native").string()).c_str(), 1);
    setenv("PULSE_COOKIE", (dir / "cookie").c_str(), 1);

    StderrCapture errors;
    milliseconds construction(0);
    milliseconds slowest(0);
    milliseconds destruction(0);
    bool everHadDevice = false;
    {
        auto start = Clock::now();
        auto speaker = std::make_unique<CueSpeaker>();
        construction = Since(start);
        // Long enough for the start-up attempt and one more.
        slowest = PlayRound(*speaker, milliseconds(2600), milliseconds(100));
        everHadDevice = SpeakerProbe::hasDevice(*speaker);
        start = Clock::now();
        speaker.reset();
        destruction = Since(start);
    }

    const std::string printed = errors.Stop();
    EXPECT_FALSE(everHadDevice);
    EXPECT_LT(construction, CallLimit);
    EXPECT_LT(slowest, CallLimit);
    EXPECT_LT(destruction, CloseLimit);
    EXPECT_EQ(printed, "") << "printed on stderr";
}

enum class AtStartUp { Present, Absent };

class ServerLife : public SoundServerTest, public ::testing::WithParamInterface<AtStartUp> {};

// The server is there when the game starts, or comes only later; it is killed
// while a cue sounds, and the game plays on in silence; it starts again, and
// sound comes back each time without restarting the game. Nothing holds up a
// cue and nothing is printed.
TEST_P(ServerLife, GoingAwayAndComingBack) {
    StderrCapture errors;
    std::unique_ptr<PulseServer> server;
    if (GetParam() == AtStartUp::Present) {
        server = std::make_unique<PulseServer>(scratch_.path());
        ASSERT_TRUE(server->ready());
    }
    PulseServer::UseForThisProcess(scratch_.path());

    CueSpeaker speaker(GameCues());
    if (GetParam() == AtStartUp::Absent) {
        EXPECT_LT(PlayRound(speaker, milliseconds(2600), milliseconds(100)), CallLimit);
        EXPECT_FALSE(SpeakerProbe::hasDevice(speaker));
        server = std::make_unique<PulseServer>(scratch_.path());
        ASSERT_TRUE(server->ready());
        const auto arrived = Clock::now();
        EXPECT_TRUE(PlayUntil(speaker, true, milliseconds(10000))) << "sound never came";
        // One attempt at once, then one every two seconds.
        EXPECT_LT(Since(arrived), milliseconds(5000));
    }
    ASSERT_TRUE(PlayUntil(speaker, true, milliseconds(10000)));
    EXPECT_TRUE(Sounds(speaker, "0.wav"));

    speaker.playCue("1.wav");
    std::this_thread::sleep_for(milliseconds(100));
    ASSERT_EQ(kill(server->serverPid(), SIGKILL), 0);
    server->Stop();
    EXPECT_TRUE(PlayUntil(speaker, false, milliseconds(5000))) << "the loss went unnoticed";
    EXPECT_LT(PlayRound(speaker, milliseconds(1000), milliseconds(100)), CallLimit);

    server = std::make_unique<PulseServer>(scratch_.path());
    ASSERT_TRUE(server->ready());
    const auto back = Clock::now();
    EXPECT_TRUE(PlayUntil(speaker, true, milliseconds(10000))) << "sound did not come back";
    EXPECT_LT(Since(back), milliseconds(5000));
    EXPECT_TRUE(Sounds(speaker, "3.wav"));
    EXPECT_EQ(errors.Stop(), "") << "printed on stderr";
}

INSTANTIATE_TEST_SUITE_P(SoundServer, ServerLife,
                         ::testing::Values(AtStartUp::Present, AtStartUp::Absent),
                         [](const auto& info) {
                             return info.param == AtStartUp::Present ? "PresentAtStartUp"
                                                                     : "AbsentAtStartUp";
                         });

// A server a test freezes answers again when the test ends, however it ends.
struct ThawAtEnd {
    pid_t pid;
    ~ThawAtEnd() { kill(pid, SIGCONT); }
};

enum class Hang { BeforeOpening, WhilePlaying };

class HungServer : public SoundServerTest, public ::testing::WithParamInterface<Hang> {};

// A server that stops answering, as one stuck on a device does, holds up
// neither start-up, nor a cue, nor closing the game; once it answers again,
// a new speaker gets its sound.
TEST_P(HungServer, DoesNotHoldUpTheGame) {
    PulseServer server(scratch_.path());
    ASSERT_TRUE(server.ready());
    server.UseForThisProcess();
    const pid_t pid = server.serverPid();
    ASSERT_GT(pid, 0);
    const ThawAtEnd thaw{pid};

    if (GetParam() == Hang::BeforeOpening) {
        ASSERT_EQ(kill(pid, SIGSTOP), 0);
    }
    auto start = Clock::now();
    auto speaker = std::make_unique<CueSpeaker>();
    EXPECT_LT(Since(start), CallLimit);
    if (GetParam() == Hang::WhilePlaying) {
        ASSERT_TRUE(PlayUntil(*speaker, true, milliseconds(10000)));
        speaker->playCue("1.wav");
        ASSERT_EQ(kill(pid, SIGSTOP), 0);
    }
    EXPECT_LT(PlayRound(*speaker, milliseconds(1000), milliseconds(100)), CallLimit);
    start = Clock::now();
    speaker.reset();
    EXPECT_LT(Since(start), CloseLimit);

    kill(pid, SIGCONT);
    CueSpeaker next;
    EXPECT_TRUE(PlayUntil(next, true, milliseconds(15000)));
    EXPECT_TRUE(Sounds(next, "2.wav"));
}

// Cues asked for while the server hangs belong to lights long gone by the
// time it answers: none of them is played then, but the next cue is.
TEST_F(SoundServerTest, LeavesOutCuesThatWaitedForAHungServer) {
    PulseServer server(scratch_.path());
    ASSERT_TRUE(server.ready());
    server.UseForThisProcess();
    const pid_t pid = server.serverPid();
    ASSERT_GT(pid, 0);
    const ThawAtEnd thaw{pid};

    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    CueSpeaker speaker(GameCues());
    for (int i = 0; i < 8; ++i) {
        speaker.playCue(std::to_string(i % 4) + ".wav");
        std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_FALSE(SpeakerProbe::hasDevice(speaker));
    kill(pid, SIGCONT);
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.WaitUntilRunning());
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (!SpeakerProbe::hasDevice(speaker) && Clock::now() < limit) {
        std::this_thread::sleep_for(milliseconds(5));
    }
    ASSERT_TRUE(SpeakerProbe::hasDevice(speaker))
        << "the device never opened once the server answered";
    std::this_thread::sleep_for(milliseconds(600));
    const Recording recording = recorder.Stop();
    EXPECT_FALSE(FirstLoud(recording.samples, 0.005)) << "a cue of the hang was played late";
    EXPECT_TRUE(Sounds(speaker, "2.wav"));
}

INSTANTIATE_TEST_SUITE_P(SoundServer, HungServer,
                         ::testing::Values(Hang::BeforeOpening, Hang::WhilePlaying),
                         [](const auto& info) {
                             return info.param == Hang::BeforeOpening ? "BeforeOpening"
                                                                      : "WhilePlaying";
                         });

}  // namespace
}  // namespace quadrelle::testing
