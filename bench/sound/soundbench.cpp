// quadrelle_sound_bench [--rhythm [--seconds N]]
//
// What playCue costs the game's thread, and how long after the call the cue
// is heard, on a private sound server with a null sink that the benchmark
// starts itself (PulseAudio, or PipeWire where QUADRELLE_SOUND_SERVER says
// so, as bench/run --sound=pipewire has it). The speaker reads the game's
// cues ahead, as the game has it do. With --rhythm, the speaker plays N
// seconds (60 unless told) of the game's rhythm on a quiet machine and as
// long again with every core busy, and each cue is judged whole, without a
// click and without a gap (rhythm.h). Prints a table and a summary line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/sound/rhythm.h"
#include "game/game.h"
#include "sound/cuespeaker.h"
#include "tests/support/monitorrecorder.h"
#include "tests/support/pulseserver.h"
#include "tests/support/scratchdirectory.h"
#include "tests/support/speakerprobe.h"
#include "tests/support/toneanalysis.h"
#include "tests/support/wavefile.h"

namespace {

using namespace quadrelle;
using namespace quadrelle::testing;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr double Audible = 0.005;
constexpr int LatencyTrials = 30;
constexpr int RestedTrials = 5;
const std::vector<std::string> Cues(CueNames.begin(), CueNames.end());

struct Figures {
    std::string what;
    std::string unit;
    std::vector<double> values;

    double Median() const {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    // The value that all but one in a hundred stay at or below: on a busy
    // machine the maximum is often a moment when the thread was not running.
    double Percentile99() const {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[(sorted.size() - 1) * 99 / 100];
    }
    double Max() const { return *std::max_element(values.begin(), values.end()); }
};

double Micro(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}
double Milli(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The cost of each of `count` calls of playCue(name(i)), `spacing` apart.
template <typename Name>
Figures CallCost(CueSpeaker& speaker, std::string what, int count, Name name,
                 milliseconds spacing) {
    Figures figures{std::move(what), "us", {}};
    for (int i = 0; i < count; ++i) {
        const std::string cue = name(i);
        const auto start = Clock::now();
        speaker.playCue(cue);
        figures.values.push_back(Micro(Clock::now() - start));
        std::this_thread::sleep_for(spacing);
    }
    return figures;
}

struct Latencies {
    // From the call to the moment the sink takes the cue's first sample, by
    // the sink's clock; the null sink takes samples up to one of its periods
    // early, so this may read low by that much, and below zero for a cue
    // that is written over what the sink has queued.
    Figures bySink;
    // From the call to the moment a recording client receives that sample:
    // later than the sound by the recorder's own buffering.
    Figures byRecorder;
    // What those calls cost: a cue after the last has ended, as in playback,
    // where nothing is cut off.
    Figures cost;
};

// For `trials` calls, each in silence: a short one, as in a playback, or one
// long enough for the speaker to close its device, as when the game waits for
// the player.
enum class Silence { Short, Resting };

std::optional<Latencies> Latency(CueSpeaker& speaker, const std::string& cue, int trials,
                                 Silence silence) {
    const auto wave = ReadWaveFile(cue);
    if (!wave) return std::nullopt;
    // The cue fades in: its first audible sample is a little way into it.
    const auto lead = FirstLoud(wave->samples, Audible);
    if (!lead) return std::nullopt;
    const auto leadTime = std::chrono::nanoseconds(*lead * 1'000'000'000LL / Recording::Rate);

    MonitorRecorder recorder;
    if (!recorder.WaitUntilRunning()) return std::nullopt;
    std::vector<Clock::time_point> calls;
    std::vector<double> costs;
    for (int i = 0; i < trials; ++i) {
        if (silence == Silence::Resting) {
            const auto limit = Clock::now() + std::chrono::seconds(10);
            while (!SpeakerProbe::resting(speaker) && Clock::now() < limit) {
                std::this_thread::sleep_for(milliseconds(10));
            }
        }
        // Off the beat of the sink's periods, so the trials sample all of it.
        std::this_thread::sleep_for(milliseconds(200 + 7 * (i % 5)));
        calls.push_back(Clock::now());
        speaker.playCue(cue);
        costs.push_back(Micro(Clock::now() - calls.back()));
        std::this_thread::sleep_for(milliseconds(500));
    }
    std::this_thread::sleep_for(milliseconds(200));
    const Recording recording = recorder.Stop();

    const std::string after = silence == Silence::Resting ? " after a rest" : "";
    Latencies latencies{{"play-to-sound" + after + ", by the sink's clock", "ms", {}},
                        {"play-to-sound" + after + ", as recorded", "ms", {}},
                        {"playCue, decoded cue after silence" + after, "us", costs}};
    for (const Clock::time_point call : calls) {
        // A little before the call, as the sink's clock may read early; the
        // cue before ended long before that.
        const std::size_t from = recording.IndexAt(call - milliseconds(50));
        const auto onset = FirstLoud(SampleSpan(recording.samples).subspan(from), Audible);
        if (!onset) return std::nullopt;
        latencies.bySink.values.push_back(Milli(recording.TimeOf(from + *onset) - leadTime - call));
        latencies.byRecorder.values.push_back(Milli(recording.ArrivalOf(from + *onset) - call));
    }
    return latencies;
}

void Print(const Figures& f) {
    std::printf("%-52s %-4s %10.1f %10.1f %10.1f %6zu\n", f.what.c_str(), f.unit.c_str(),
                f.Median(), f.Percentile99(), f.Max(), f.values.size());
}

}  // namespace

int main(int argc, char** argv) {
    bool rhythm = false;
    int seconds = 60;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--rhythm") {
            rhythm = true;
        } else if (option == "--seconds" && i + 1 < argc) {
            seconds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: quadrelle_sound_bench [--rhythm [--seconds N]]\n");
            return 2;
        }
    }
    ScratchDirectory scratch;
    PulseServer server(scratch.path());
    if (!server.ready()) {
        std::fprintf(stderr, "quadrelle_sound_bench: the private sound server did not start\n");
        return 1;
    }
    server.UseForThisProcess();
    std::filesystem::current_path(QUADRELLE_CUE_DIR);
    if (rhythm) return quadrelle::bench::RunRhythm(seconds);
    // The same cues under names the speaker is not given to read ahead.
    std::vector<std::string> unread;
    for (const std::string& cue : Cues) {
        unread.push_back((scratch.path() / ("unread-" + cue)).string());
        std::filesystem::copy_file(cue, unread.back());
    }

    std::vector<Figures> table;
    auto start = Clock::now();
    auto speaker = std::make_unique<CueSpeaker>(
        std::vector<std::string>(CueNames.begin(), CueNames.end()), QUADRELLE_CUE_DIR);
    table.push_back({"CueSpeaker construction", "us", {Micro(Clock::now() - start)}});
    while (!SpeakerProbe::hasDevice(*speaker) && Clock::now() - start < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!SpeakerProbe::hasDevice(*speaker)) {
        std::fprintf(stderr, "quadrelle_sound_bench: no output device\n");
        return 1;
    }
    table.push_back(
        {"device open, cues read ahead, own thread", "ms", {Milli(Clock::now() - start)}});

    const Figures first = CallCost(
        *speaker, "playCue, first of each cue (read ahead)", 5, [](int i) { return Cues[i]; },
        milliseconds(50));
    table.push_back(first);
    table.push_back(CallCost(
        *speaker, "playCue, first of a cue not read ahead", 5,
        [&unread](int i) { return unread[i]; }, milliseconds(50)));
    const Figures cached = CallCost(
        *speaker, "playCue, decoded cue (cuts the last)", 1000, [](int i) { return Cues[i % 5]; },
        milliseconds(2));
    table.push_back(cached);
    table.push_back(CallCost(
        *speaker, "playCue, empty name", 1000, [](int) { return std::string(); }, milliseconds(0)));
    table.push_back(CallCost(
        *speaker, "playCue, missing file", 1000, [](int) { return std::string("missing.wav"); },
        milliseconds(0)));
    std::this_thread::sleep_for(milliseconds(700));

    const auto latency = Latency(*speaker, "2.wav", LatencyTrials, Silence::Short);
    const auto rested = Latency(*speaker, "1.wav", RestedTrials, Silence::Resting);
    if (!latency || !rested) {
        std::fprintf(stderr, "quadrelle_sound_bench: a cue was not heard\n");
        return 1;
    }
    for (const Latencies* l : {&*latency, &*rested}) {
        table.push_back(l->cost);
        table.push_back(l->bySink);
        table.push_back(l->byRecorder);
    }

    start = Clock::now();
    speaker.reset();
    table.push_back({"CueSpeaker destruction", "ms", {Milli(Clock::now() - start)}});

    std::printf("%-52s %-4s %10s %10s %10s %6s\n", "figure", "unit", "median", "99%", "max", "n");
    for (const Figures& figures : table) Print(figures);
    std::printf(
        "summary: playCue %.1f us median, %.1f us 99%%, %.1f us max (first of each cue %.1f us "
        "max); play-to-sound as recorded %.1f ms median, %.1f ms max, after a rest %.1f ms median "
        "(PulseAudio null sink)\n",
        cached.Median(), cached.Percentile99(), cached.Max(), first.Max(),
        latency->byRecorder.Median(), latency->byRecorder.Max(), rested->byRecorder.Median());
    return 0;
}
