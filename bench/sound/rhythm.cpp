#include "bench/sound/rhythm.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/load.h"
#include "game/game.h"
#include "sound/cuespeaker.h"
#include "tests/e2e/robot/stats.h"
#include "tests/support/monitorrecorder.h"
#include "tests/support/speakerprobe.h"
#include "tests/support/toneanalysis.h"
#include "tests/support/wavefile.h"

namespace quadrelle::bench {
namespace {

using namespace quadrelle::testing;
using quadrelle::robot::maximum;
using quadrelle::robot::median;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr int Rate = Recording::Rate;
// As the speaker's tests have them: anything at or above this is sound; the
// null sink mixes a few milliseconds ahead of its clock.
constexpr double Audible = 0.005;
constexpr milliseconds MixedAhead(5);
// What of the cue before may still sound after a call that cuts it off: the
// output's latency, what the server holds of it, and its fade.
constexpr std::size_t CutAllowance =
    Rate * 40 / 1000 + Rate * CueSpeaker::Queued.count() / 1000 + CutFadeFrames;
// Each take is recorded, judged and let go before the next.
constexpr auto TakeLength = std::chrono::seconds(10);
// The player errs at the latest in a round this long.
constexpr std::size_t LongestRound = 8;

std::size_t Samples(Clock::duration time) {
    return static_cast<std::size_t>(std::chrono::duration<double>(time).count() * Rate);
}
double Milli(Clock::duration time) {
    return std::chrono::duration<double, std::milli>(time).count();
}
double MilliOf(std::size_t samples) {
    return 1000.0 * static_cast<double>(samples) / Rate;
}

SampleSpan Slice(const Recording& recording, std::size_t from, std::size_t length) {
    const SampleSpan all(recording.samples);
    if (from >= all.size()) return {};
    return all.subspan(from, std::min(length, all.size() - from));
}
SampleSpan Between(const Recording& recording, std::size_t from, std::size_t to) {
    return to > from ? Slice(recording, from, to - from) : SampleSpan{};
}

std::string Text(const char* format, auto... values) {
    char text[96];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// What a cue file holds: how many audible samples, where the first is, how
// long it plays, and the high-band peak above which a recording of it clicks
// (ten times what its own tone leaves up there, as the tests judge it).
struct CueFile {
    std::size_t loud = 0;
    std::size_t lead = 0;
    Clock::duration length{};
    double clickLimit = 0;
};

std::optional<CueFile> Describe(const std::string& name) {
    const auto wave = ReadWaveFile(name);
    if (!wave) return std::nullopt;
    const SampleSpan samples(wave->samples);
    const auto first = FirstLoud(samples, Audible);
    if (!first || samples.size() < *first + Samples(milliseconds(120))) return std::nullopt;
    const SampleSpan body =
        samples.subspan(*first + Samples(milliseconds(20)), Samples(milliseconds(100)));
    return CueFile{LoudCount(samples, Audible), *first,
                   std::chrono::nanoseconds(samples.size() * 1'000'000'000LL / Rate),
                   std::max(10 * HighBandPeak(body, Rate, ClickBand), 0.0002)};
}

struct Call {
    std::string cue;
    Clock::time_point at;
    bool rested = false;  // the stream rested when the call came
};

// Plays the game's rhythm on the speaker: each round's playback, a light and
// its cue every LitTime + DarkTime, then the player's presses at a quicker,
// uneven pace, each cue cutting off the one before; now and then a wrong
// press and its cue, then the flash and the wait before a new game; and now
// and then a player who hesitates until the stream rests.
class Player {
public:
    explicit Player(CueSpeaker& speaker) : speaker_(speaker) {}

    // Plays whole turns until `until`, then waits for the stream to rest.
    std::vector<Call> PlayUntil(Clock::time_point until) {
        std::vector<Call> calls;
        next_ = Clock::now();
        while (Clock::now() < until) Turn(calls);
        WaitForRest();
        std::this_thread::sleep_for(milliseconds(150));
        return calls;
    }

private:
    int Random(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

    void Cue(const std::string& name, std::vector<Call>& calls) {
        const bool rested = SpeakerProbe::resting(speaker_);
        calls.push_back({name, Clock::now(), rested});
        speaker_.playCue(name);
    }
    // As the game's timers: the wait starts when the last one ended.
    void Wait(Clock::duration time) {
        next_ += time;
        std::this_thread::sleep_until(next_);
        next_ = std::max(next_, Clock::now());
    }
    void WaitForRest() {
        const auto limit = Clock::now() + std::chrono::seconds(3);
        while (!SpeakerProbe::resting(speaker_) && Clock::now() < limit) {
            std::this_thread::sleep_for(milliseconds(10));
        }
        next_ = Clock::now();
    }

    void Turn(std::vector<Call>& calls) {
        sequence_.push_back(Random(0, PanelCount - 1));
        Wait(milliseconds(FirstLightDelay));
        for (const int panel : sequence_) {
            Cue(std::string(CueNames[panel]), calls);
            Wait(milliseconds(LitTime));
            Wait(milliseconds(DarkTime));
        }
        if (Random(0, 3) == 0) {
            WaitForRest();
            Wait(milliseconds(Random(100, 400)));
        } else {
            Wait(milliseconds(Random(150, 500)));
        }
        const std::size_t wrongAt =
            sequence_.size() >= LongestRound || Random(0, 5) == 0
                ? static_cast<std::size_t>(Random(0, static_cast<int>(sequence_.size()) - 1))
                : sequence_.size();
        for (std::size_t i = 0; i < sequence_.size(); ++i) {
            const int due = sequence_[i];
            if (i == wrongAt) {
                Cue(std::string(CueNames[(due + Random(1, PanelCount - 1)) % PanelCount]), calls);
                // The release, as quick as a tap or a little held.
                Wait(microseconds(Random(0, 80'000)));
                Cue(WrongCue, calls);
                Wait(milliseconds(FlashTicks * FlashTick + RestartDelay));
                sequence_.clear();
                return;
            }
            Cue(std::string(CueNames[due]), calls);
            // To the microsecond, so that the cuts fall on every part of the
            // wave; the last press is released and the next playback armed.
            Wait(i + 1 < sequence_.size() ? microseconds(Random(110'000, 330'000))
                                          : microseconds(Random(60'000, 120'000)));
        }
    }

    CueSpeaker& speaker_;
    std::mt19937 random_{20261219};
    std::vector<int> sequence_;
    Clock::time_point next_;
};

// What one run (quiet or loaded) found.
struct Tally {
    std::size_t cues = 0;       // judged
    std::size_t playedOut = 0;  // of them, heard to their end: judged whole or not
    std::size_t whole = 0;
    std::size_t clipped = 0;   // fewer loud samples than the file has
    double clippedMost = 0;    // ms
    std::size_t overlong = 0;  // more than the file and what the cue before leaves
    std::size_t unheard = 0;
    std::size_t cuts = 0, cutClicks = 0;
    std::size_t closes = 0, closeClicks = 0, opens = 0, openClicks = 0;
    std::size_t gaps = 0;
    std::size_t takes = 0, lostTakes = 0, lostCues = 0, skippedTakes = 0, skippedCues = 0;
    int underflows = 0;            // the speaker's queue ran dry
    double seconds = 0;            // judged
    double stolen = -1;            // of the cores' time, by the host (HostSteal)
    std::vector<double> onsets;    // ms, by the sink's clock
    std::vector<double> recorded;  // ms, as the recorder received it
    // The margins: loud samples of a cue played out against its file's, and
    // the high-band peak at a cut or a rest against its limit.
    double leastLoud = 1e9, mostLoud = 0, cutPeak = 0, restPeak = 0;
    std::vector<std::string> faults;

    void Fault(const std::string& what) {
        if (faults.size() < 8) faults.push_back(what);
    }
};

class Judge {
public:
    explicit Judge(const std::map<std::string, CueFile>& files) : files_(files) {}

    // `underflows`: how often the speaker's queue ran dry during the take.
    void Take(const Recording& recording, const std::vector<Call>& calls, int underflows,
              Tally& tally) const {
        ++tally.takes;
        tally.underflows += underflows;
        if (calls.empty()) return;
        // A take in which the recorder lost samples tells nothing of the
        // speaker: what it lost reads as a gap or a cut cue, and every later
        // sample is placed too late.
        if (recording.LostSamples()) {
            ++tally.lostTakes;
            tally.lostCues += calls.size();
            tally.Fault("take " + std::to_string(tally.takes) + ": the recorder fell " +
                        Text("%.1f", Milli(recording.behind)) + " ms behind the sink");
            return;
        }
        // Nor does one in which the server skipped a period of what the
        // speaker had queued, as it does when the host takes its core away.
        if (const auto silence = SilenceAmidSound(recording.samples, Rate, Audible);
            silence && underflows == 0) {
            ++tally.skippedTakes;
            tally.skippedCues += calls.size();
            tally.Fault("take " + std::to_string(tally.takes) + ": the server skipped " +
                        Text("%.1f", MilliOf(*silence)) + " ms of what the speaker had queued");
            return;
        }
        const Clock::time_point end = recording.TimeOf(recording.samples.size());
        tally.seconds += std::chrono::duration<double>(end - calls.front().at).count();
        bool cut = false;  // whether the cue before was cut off by this one
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const Call& call = calls[i];
            const Clock::time_point until = i + 1 < calls.size() ? calls[i + 1].at : end;
            const bool playsOut = until - call.at > files_.at(call.cue).length + milliseconds(60);
            One(recording, calls, i, cut, playsOut, tally);
            cut = !playsOut;
        }
    }

private:
    void One(const Recording& recording, const std::vector<Call>& calls, std::size_t i,
             bool afterCut, bool playsOut, Tally& tally) const {
        const Call& call = calls[i];
        const CueFile& file = files_.at(call.cue);
        const bool last = i + 1 == calls.size();
        const std::size_t at = recording.IndexAt(call.at);
        const std::size_t from = recording.IndexAt(call.at - MixedAhead);
        const std::size_t to =
            last ? recording.samples.size() : recording.IndexAt(calls[i + 1].at - MixedAhead);
        const std::size_t ms20 = Samples(milliseconds(20));
        // From a little before the call to well after it, wherever the
        // output's latency puts the cue's start, but short of the next call,
        // so that no start is judged twice.
        const std::size_t start = at > ms20 ? at - ms20 : 0;
        const SampleSpan around =
            Between(recording, start, std::min(start + Samples(milliseconds(100)), to));
        const std::string where = call.cue + " at " + std::to_string(i) + " of a take";
        ++tally.cues;

        std::optional<std::size_t> first;
        if (!afterCut) {
            // Out of silence: the cue before ended well before this call.
            const std::size_t search = recording.IndexAt(call.at - milliseconds(20));
            const auto found = FirstLoud(Between(recording, search, to), Audible);
            if (found && *found < Samples(milliseconds(200))) first = search + *found;
            if (!first) {
                ++tally.unheard;
                tally.Fault(where + ": not heard");
                return;
            }
            tally.onsets.push_back(Milli(recording.TimeOf(*first) - call.at) - MilliOf(file.lead));
            tally.recorded.push_back(Milli(recording.ArrivalOf(*first) - call.at));
        }

        if (playsOut) {
            ++tally.playedOut;
            const std::size_t loud = LoudCount(Between(recording, from, to), Audible);
            const std::size_t slack = file.loud / 50;
            const double share = static_cast<double>(loud) / static_cast<double>(file.loud);
            tally.leastLoud = std::min(tally.leastLoud, share);
            tally.mostLoud = std::max(tally.mostLoud, share);
            if (loud + slack < file.loud) {
                ++tally.clipped;
                tally.clippedMost = std::max(tally.clippedMost, MilliOf(file.loud - loud));
                tally.Fault(where + ": clipped by " + std::to_string(MilliOf(file.loud - loud)) +
                            " ms");
            } else if (loud > file.loud + slack + (afterCut ? CutAllowance : 0)) {
                ++tally.overlong;
                tally.Fault(where + ": " + std::to_string(MilliOf(loud - file.loud)) +
                            " ms more than the cue");
            } else {
                ++tally.whole;
            }
        }

        // Inside the sounding cue, from its body (or the cut) to its end (or
        // a little past the next cut), no run of zeros.
        const std::size_t soundFrom = first ? *first + ms20 : at;
        std::size_t soundTo =
            last ? recording.samples.size() : recording.IndexAt(calls[i + 1].at) + ms20;
        if (playsOut) {
            const auto lastLoud = LastLoud(Between(recording, from, to), Audible);
            soundTo = lastLoud && from + *lastLoud > ms20 ? from + *lastLoud - ms20 : soundFrom;
        }
        if (HasGap(Between(recording, soundFrom, soundTo))) {
            ++tally.gaps;
            tally.Fault(where + ": a gap in the playing");
        }

        if (afterCut) {
            const CueFile& before = files_.at(calls[i - 1].cue);
            const double peak = HighBandPeak(around, Rate, ClickBand);
            const double limit = std::max(file.clickLimit, before.clickLimit);
            ++tally.cuts;
            tally.cutPeak = std::max(tally.cutPeak, peak / limit);
            if (peak >= limit) {
                ++tally.cutClicks;
                tally.Fault(where + ": a click (" + std::to_string(peak) + ") where it cuts off " +
                            calls[i - 1].cue);
            }
        }
        if (call.rested) {
            const double peak = HighBandPeak(around, Rate, ClickBand);
            ++tally.opens;
            tally.restPeak = std::max(tally.restPeak, peak / file.clickLimit);
            if (peak >= file.clickLimit) {
                ++tally.openClicks;
                tally.Fault(where + ": the first cue after a rest clicked (" +
                            std::to_string(peak) + ")");
            }
        }
        // The stream rests after this cue: it plays out, and the close is
        // heard in the silence after it.
        if (playsOut && (last || calls[i + 1].rested)) {
            const std::size_t quietTo = last
                                            ? recording.samples.size()
                                            : recording.IndexAt(calls[i + 1].at - milliseconds(20));
            const double peak =
                HighBandPeak(Between(recording, std::max(soundTo, at), quietTo), Rate, ClickBand);
            ++tally.closes;
            tally.restPeak = std::max(tally.restPeak, peak / file.clickLimit);
            if (peak >= file.clickLimit) {
                ++tally.closeClicks;
                tally.Fault(where + ": the rest after it clicked (" + std::to_string(peak) + ")");
            }
        }
    }

    const std::map<std::string, CueFile>& files_;
};

// Plays and judges take after take until `seconds` of them are judged, or
// three times as long has gone by.
Tally Run(const CueSpeaker& speaker, Player& player, const Judge& judge, int seconds) {
    Tally tally;
    const HostSteal steal;
    const auto start = Clock::now();
    while (tally.seconds < seconds && Clock::now() - start < std::chrono::seconds(3 * seconds)) {
        MonitorRecorder recorder;
        if (!recorder.WaitUntilRunning()) {
            tally.Fault("the recorder got nothing from the monitor");
            break;
        }
        const auto left = std::chrono::duration<double>(seconds - tally.seconds);
        const auto length = std::min<Clock::duration>(
            TakeLength, std::chrono::duration_cast<Clock::duration>(left));
        const int underflows = SpeakerProbe::underflows(speaker);
        const std::vector<Call> calls = player.PlayUntil(Clock::now() + length);
        judge.Take(recorder.Stop(), calls, SpeakerProbe::underflows(speaker) - underflows, tally);
    }
    tally.stolen = steal.share();
    return tally;
}

}  // namespace

int RunRhythm(int seconds) {
    std::map<std::string, CueFile> files;
    for (const std::string_view name : CueNames) {
        const auto file = Describe(std::string(name));
        if (!file) {
            std::fprintf(stderr, "quadrelle_sound_bench: %s cannot be judged\n", name.data());
            return 1;
        }
        files[std::string(name)] = *file;
    }
    CueSpeaker speaker(std::vector<std::string>(CueNames.begin(), CueNames.end()));
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (!SpeakerProbe::hasDevice(speaker) && Clock::now() < limit) {
        std::this_thread::sleep_for(milliseconds(5));
    }
    if (!SpeakerProbe::hasDevice(speaker)) {
        std::fprintf(stderr, "quadrelle_sound_bench: no output device\n");
        return 1;
    }
    Player player(speaker);
    const Judge judge(files);
    const Tally quiet = Run(speaker, player, judge, seconds);
    std::size_t busy = 0;
    const Tally loaded = [&] {
        const Load load;
        busy = load.size();
        return Run(speaker, player, judge, seconds);
    }();

    std::printf(
        "%d s of the game's rhythm on a quiet machine, then with %zu spinning processes "
        "(one per core)\n",
        seconds, busy);
    const auto row = [&](const char* figure, const auto& show) {
        std::printf("%-44s %-30s %-30s\n", figure, show(quiet).c_str(), show(loaded).c_str());
    };
    std::printf("%-44s %-30s %-30s\n", "figure", "quiet", "loaded");
    row("seconds judged (takes)",
        [](const Tally& t) { return Text("%.1f s (%zu takes)", t.seconds, t.takes); });
    row("cues judged", [](const Tally& t) { return Text("%zu", t.cues); });
    row("played out: whole",
        [](const Tally& t) { return Text("%zu of %zu", t.whole, t.playedOut); });
    row("played out: loud samples against the file's", [](const Tally& t) {
        return t.playedOut == 0 ? std::string("-")
                                : Text("%.1f %% to %.1f %%", 100 * t.leastLoud, 100 * t.mostLoud);
    });
    row("played out: clipped (most)",
        [](const Tally& t) { return Text("%zu (%.1f ms)", t.clipped, t.clippedMost); });
    row("played out: longer than the cue", [](const Tally& t) { return Text("%zu", t.overlong); });
    row("out of silence: not heard", [](const Tally& t) { return Text("%zu", t.unheard); });
    row("clicks at cuts", [](const Tally& t) { return Text("%zu of %zu", t.cutClicks, t.cuts); });
    row("clicks at rests: the close",
        [](const Tally& t) { return Text("%zu of %zu", t.closeClicks, t.closes); });
    row("clicks at rests: the next cue",
        [](const Tally& t) { return Text("%zu of %zu", t.openClicks, t.opens); });
    row("highest high-band peak against its limit", [](const Tally& t) {
        return Text("%.2f at a cut, %.2f at a rest", t.cutPeak, t.restPeak);
    });
    row("gaps in a sounding cue", [](const Tally& t) { return Text("%zu", t.gaps); });
    row("the speaker's queue ran dry (underflows)",
        [](const Tally& t) { return Text("%d", t.underflows); });
    row("recorder losses: takes (cues not judged)",
        [](const Tally& t) { return Text("%zu (%zu)", t.lostTakes, t.lostCues); });
    row("server skips: takes (cues not judged)",
        [](const Tally& t) { return Text("%zu (%zu)", t.skippedTakes, t.skippedCues); });
    row("onset by the sink's clock, median / max", [](const Tally& t) {
        return Text("%.1f / %.1f ms (%zu)", median(t.onsets), maximum(t.onsets), t.onsets.size());
    });
    row("onset as recorded, median / max", [](const Tally& t) {
        return Text("%.1f / %.1f ms", median(t.recorded), maximum(t.recorded));
    });
    row("cores' time the host took (steal)", [](const Tally& t) {
        return t.stolen < 0 ? std::string("not counted") : Text("%.0f %%", 100 * t.stolen);
    });
    for (const auto* tally : {&quiet, &loaded}) {
        for (const std::string& fault : tally->faults) {
            std::printf("%s: %s\n", tally == &quiet ? "quiet" : "loaded", fault.c_str());
        }
    }

    struct Target {
        const char* what;
        bool (*met)(const Tally&);
    };
    const Target targets[] = {
        {"every cue played out whole",
         [](const Tally& t) {
             return t.playedOut > 0 && t.whole == t.playedOut && t.unheard == 0;
         }},
        {"no click at a cut or a rest",
         [](const Tally& t) {
             return t.cuts > 0 && t.closes > 0 && t.opens > 0 &&
                    t.cutClicks + t.closeClicks + t.openClicks == 0;
         }},
        {"no gap", [](const Tally& t) { return t.cues > 0 && t.gaps == 0; }},
    };
    int met = 0, judged = 0;
    std::printf("\n%-44s %-10s %-10s\n", "target", "quiet", "loaded");
    for (const Target& target : targets) {
        const bool q = target.met(quiet), l = target.met(loaded);
        std::printf("%-44s %-10s %-10s\n", target.what, q ? "met" : "MISSED", l ? "met" : "MISSED");
        met += (q ? 1 : 0) + (l ? 1 : 0);
        judged += 2;
    }
    // Under load as quiet: the speaker is as quick with every core busy.
    const bool asQuick = !loaded.onsets.empty() &&
                         median(loaded.onsets) <= median(quiet.onsets) + 1 &&
                         maximum(loaded.onsets) <= maximum(quiet.onsets) + 5;
    std::printf("%-44s %-10s %-10s\n", "onset under load as quiet (+1 ms, +5 ms max)", "",
                asQuick ? "met" : "MISSED");
    met += asQuick ? 1 : 0;
    ++judged;
    std::printf("%-44s %-10s %-10s\n", "the time judged, lost takes apart",
                quiet.seconds >= seconds ? "met" : "MISSED",
                loaded.seconds >= seconds ? "met" : "MISSED");
    met += (quiet.seconds >= seconds ? 1 : 0) + (loaded.seconds >= seconds ? 1 : 0);
    judged += 2;
    std::printf("summary: sound in the game's rhythm: %d of %d targets met\n", met, judged);
    return 0;
}

}  // namespace quadrelle::bench
