// screen_bench --program PATH [--rounds N] [--games N] [--load | --two-cores] [--rests]
//
// The game's timing as a player meets it, on a real X server: how long each
// light stays lit and dark on the screen, the flash and the restart after a
// wrong press, how soon a press lights its panel, and when each tone starts
// against its light, on one clock. With --load every core is kept busy by
// processes that only spin, and the on-screen timing is judged again. With
// --two-cores the game and the X server share two cores with a spinning
// process on each, as on a small machine that is busy: every press must
// still light its panel at once. With --rests the player waits 0.1, 1, 3 and
// 10 s before each turn's first press, and how soon that press is heard is
// judged against the wait of 0.1 s, when the sound output is still playing:
// no more than 1 ms later.
// Run it inside tests/support/with-servers.sh --display --sound=pulseaudio.
#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "load.h"
#include "report.h"
#include "robot/listening.h"
#include "robot/session.h"
#include "robot/stats.h"
#include "robot/timings.h"
#include "robot/tone.h"

using namespace quadrelle::robot;
using quadrelle::bench::HostSteal;
using quadrelle::bench::Load;
using quadrelle::bench::ms;
using quadrelle::bench::Report;

namespace {

// The first two cores this process may run on.
std::vector<int> twoCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::vector<int> cores;
    for (int cpu = 0; cpu < CPU_SETSIZE && cores.size() < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) cores.push_back(cpu);
    }
    return cores;
}

std::string readLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

pid_t parentOf(pid_t pid) {
    // The field after the name, which is in parentheses and may hold spaces.
    const std::string stat = readLine("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    int parent = 0;
    std::sscanf(stat.c_str() + close + 1, " %*c %d", &parent);
    return parent;
}

// Every process below one of our ancestors that is named `name`: the X
// server the wrapper started for us.
std::vector<pid_t> relativesNamed(const std::string& name) {
    std::vector<pid_t> ancestors;
    for (pid_t p = getppid(); p > 1; p = parentOf(p)) ancestors.push_back(p);
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return found;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0 || readLine("/proc/" + std::to_string(pid) + "/comm") != name) continue;
        if (std::find(ancestors.begin(), ancestors.end(), parentOf(pid)) != ancestors.end()) {
            found.push_back(pid);
        }
    }
    closedir(proc);
    return found;
}

// Keeps every thread of `pid` on `cores`.
void pin(pid_t pid, const std::vector<int>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cores) CPU_SET(cpu, &set);
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        if (const int tid = std::atoi(entry->d_name); tid > 0) {
            sched_setaffinity(tid, sizeof set, &set);
        }
    }
    closedir(dir);
}

// Plays `games` games of `rounds` rounds, each ended by a wrong press where
// the last element is due; every other round is repeated with the keys.
void play(Player& player, int rounds, int games, std::vector<WrongPress>& wrongs) {
    std::vector<int> sequence = player.watchPlayback(1, 10000);
    for (int game = 0; game < games; ++game) {
        for (int round = 1; round < rounds; ++round) {
            player.repeat(sequence, round % 2 ? Hand::Mouse : Hand::Keys);
            sequence = player.watchPlayback(round + 1);
        }
        const std::vector<int> before(sequence.begin(), sequence.end() - 1);
        player.repeat(before);
        const int due = sequence.back();
        int fresh = -1;
        wrongs.push_back(player.pressWrong((due + 1) % Panels, due, fresh));
        sequence = {fresh};
    }
}

// The waits before a turn's first press, the first with the output playing.
constexpr double RestWaitsMs[] = {100, 1000, 3000, 10000};
constexpr int RestTurns = 4;

// Plays one game whose turns begin after each of RestWaitsMs in turn, and
// returns, for each wait, how long after its first press each was heard.
std::vector<std::vector<double>> playWithRests(Player& player, const SoundRecorder& recording) {
    std::vector<std::vector<double>> heard(std::size(RestWaitsMs));
    std::vector<int> sequence = player.watchPlayback(1, 10000);
    for (int turn = 0; turn < RestTurns; ++turn) {
        for (std::size_t w = 0; w < std::size(RestWaitsMs); ++w) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(RestWaitsMs[w]));
            const std::size_t before = player.lights().size();
            player.repeat(sequence);
            for (std::size_t i = before; i < player.lights().size(); ++i) {
                const Light& press = player.lights()[i];
                if (press.kind != LightKind::Press) continue;
                const auto indexAt = [&](double at) {
                    return static_cast<std::size_t>(std::max(0.0, recording.indexAt(at)));
                };
                if (const auto at =
                        onset(recording.samples(), indexAt(press.pressedAt - 20),
                              indexAt(press.pressedAt + 300), 0.005f, 30, SoundRecorder::Rate)) {
                    heard[w].push_back(recording.timeOf(static_cast<double>(*at)) -
                                       press.pressedAt);
                }
                break;
            }
            sequence = player.watchPlayback(static_cast<int>(sequence.size()) + 1);
        }
    }
    return heard;
}

std::string spread(const std::vector<double>& errors) {
    return "median " + ms(median(errors)) + ", max " + ms(maximum(errors));
}

// Plays with rests before each turn and reports how soon the first press of
// a turn is heard.
int reportRests(Session& session) {
    const std::vector<std::vector<double>> heard =
        playWithRests(*session.player, *session.recording);
    session.recording->stop();
    Report report("first press of a turn, after a wait");
    const double open = heard[0].empty() ? 0 : median(heard[0]);
    for (std::size_t w = 0; w < heard.size(); ++w) {
        char wait[32];
        std::snprintf(wait, sizeof wait, "%g s", RestWaitsMs[w] / 1000);
        const std::string what = std::string("press to sound after ") + wait + ", " +
                                 std::to_string(heard[w].size()) + " presses";
        const std::string measured = heard[w].empty() ? "none heard"
                                                      : "median " + ms(median(heard[w])) + ", " +
                                                            ms(minimum(heard[w])) + " to " +
                                                            ms(maximum(heard[w]));
        if (w == 0) {
            report.judge(what, measured, "heard", heard[w].size() == RestTurns);
        } else {
            report.judge(what, measured, "median at most 1 ms after 0.1 s's",
                         heard[w].size() == RestTurns && median(heard[w]) - open <= 1);
        }
    }
    report.note("sound timing uncertainty", ms(session.recording->jitter()));
    return report.print();
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string program;
    int rounds = 6, games = 3;
    bool loaded = false, twoBusyCores = false;
    bool rests = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--program" && i + 1 < argc) program = argv[++i];
        if (option == "--rounds" && i + 1 < argc) rounds = std::max(2, std::atoi(argv[++i]));
        if (option == "--games" && i + 1 < argc) games = std::max(1, std::atoi(argv[++i]));
        if (option == "--load") loaded = true;
        if (option == "--two-cores") twoBusyCores = true;
        if (option == "--rests") rests = true;
    }
    const char* monitor = std::getenv("QUADRELLE_PULSE_MONITOR");
    if (program.empty() || !monitor) {
        std::fprintf(stderr,
                     "usage: screen_bench --program PATH [--rounds N] [--games N]"
                     " [--load | --two-cores] [--rests]\n"
                     "inside tests/support/with-servers.sh --display --sound=pulseaudio\n");
        return 2;
    }
    const std::optional<CueTones> tones = measureCues(folderOf(program));
    if (!tones) {
        std::fprintf(stderr, "screen_bench: no four distinct cue tones beside %s\n",
                     program.c_str());
        return 1;
    }

    const HostSteal steal;
    std::unique_ptr<Load> load;
    if (loaded) load = std::make_unique<Load>();
    const std::vector<int> cores = twoBusyCores ? twoCores() : std::vector<int>{};
    std::vector<pid_t> xServers;
    if (twoBusyCores) {
        xServers = relativesNamed("Xvfb");
        if (cores.size() < 2 || xServers.empty()) {
            std::fprintf(stderr, "screen_bench: --two-cores needs two cores and Xvfb\n");
            return 2;
        }
        for (pid_t server : xServers) pin(server, cores);
        load = std::make_unique<Load>(cores);
    }
    ScratchFolder elsewhere;
    std::vector<WrongPress> wrongs;
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(program, elsewhere.path(), monitor);
        if (twoBusyCores) pin(session->game->pid(), cores);
        if (rests) return reportRests(*session);
        play(*session->player, rounds, games, wrongs);
    } catch (const PlayError& e) {
        // A robot whose own eyes stalled for longer than a light lasts may
        // have missed what the game did; its longest stall tells.
        const double stall = session ? session->watch->stats().longestGap : 0;
        std::fprintf(stderr, "screen_bench: %s (the robot's longest look away: %s)\n", e.what(),
                     ms(stall).c_str());
        if (twoBusyCores) {
            std::printf("summary: screen timing on two busy cores: a press was lost: %s\n",
                        e.what());
        }
        return 1;
    }
    session->recording->stop();
    const std::size_t busy = load ? load->size() : 0;
    load.reset();

    const Timings t = timingsOf(session->player->lights(), wrongs);
    std::vector<double> offsets;
    for (const Light& light : session->player->lights()) {
        if (light.kind != LightKind::Playback) continue;
        const Heard heard = hear(*session->recording, *tones, light, 0);
        if (heard.onsetMs && heard.own(light.panel))
            offsets.push_back(*heard.onsetMs - light.litAt);
    }
    std::vector<double> onScreen = errorsFrom(t.lit, 500);
    const std::vector<double> darkErrors = errorsFrom(t.dark, 100);
    onScreen.insert(onScreen.end(), darkErrors.begin(), darkErrors.end());
    const std::vector<double> flashErrors = errorsFrom(t.flash, 150);
    const std::vector<double> restartErrors = errorsFrom(t.restart, 1150);
    const std::vector<double> offsetSizes = errorsFrom(offsets, 0);
    const SamplingStats sampling = session->watch->stats();

    Report report(twoBusyCores ? "screen timing on two busy cores"
                  : loaded     ? "screen timing under load"
                               : "screen timing");
    if (loaded || twoBusyCores) {
        report.note("busy processes", std::to_string(busy));
    }
    char stolen[32];
    std::snprintf(stolen, sizeof stolen, "%.0f %%", 100 * steal.share());
    report.note("the host's share of the cores' time", stolen);
    if (twoBusyCores) {
        report.note("first presses refused before the turn",
                    std::to_string(session->player->refusedFirstPresses()));
    }
    report.note(
        "lit, " + std::to_string(t.lit.size()) + " lights",
        "median " + ms(median(t.lit)) + ", " + ms(minimum(t.lit)) + " to " + ms(maximum(t.lit)));
    report.note(
        "dark, " + std::to_string(t.dark.size()) + " gaps",
        "median " + ms(median(t.dark)) + ", " + ms(minimum(t.dark)) + " to " + ms(maximum(t.dark)));
    if (loaded || twoBusyCores) {
        report.judge("lit and dark error under load", spread(onScreen), "median <= 2 ms",
                     median(onScreen) <= 2);
    } else {
        report.judge("lit and dark error", spread(onScreen), "median <= 1, max <= 5 ms",
                     median(onScreen) <= 1 && maximum(onScreen) <= 5);
    }
    report.judge("flash, " + std::to_string(t.flash.size()) + " of " +
                     std::to_string(wrongs.size()) + " seen whole",
                 "median " + ms(median(t.flash)) + ", max error " + ms(maximum(flashErrors)),
                 "150 +- 5 ms", !flashErrors.empty() && maximum(flashErrors) <= 5);
    report.judge("wrong release to next first light",
                 "median " + ms(median(t.restart)) + ", max error " + ms(maximum(restartErrors)),
                 "1150 +- 10 ms", !restartErrors.empty() && maximum(restartErrors) <= 10);
    // Late by a few milliseconds, a tone is not heard as late; on a quiet
    // machine it is no later than the server needs. PipeWire's
    // pipewire-pulse takes a whole period of the stream at each cycle.
    const char* server = getenv("QUADRELLE_SOUND_SERVER");
    const double medianLimit = server != nullptr && std::string(server) == "pipewire" ? 14 : 5;
    const bool busyMachine = loaded || twoBusyCores;
    const double maxLimit = busyMachine ? 30 : 20;
    char onsetTarget[64];
    if (busyMachine) {
        std::snprintf(onsetTarget, sizeof onsetTarget, "max <= %.0f ms", maxLimit);
    } else {
        std::snprintf(onsetTarget, sizeof onsetTarget, "median <= %.0f, max <= %.0f ms",
                      medianLimit, maxLimit);
    }
    report.judge("sound onset after light, " + std::to_string(offsets.size()) + " tones",
                 "median " + ms(median(offsets)) + ", " + ms(minimum(offsets)) + " to " +
                     ms(maximum(offsets)),
                 onsetTarget,
                 !offsets.empty() && maximum(offsetSizes) <= maxLimit &&
                     (busyMachine || median(offsets) <= medianLimit));
    report.judge("press to light, " + std::to_string(t.pressToLight.size()) + " presses",
                 spread(t.pressToLight), "median <= 5, max <= 16 ms",
                 median(t.pressToLight) <= 5 && maximum(t.pressToLight) <= 16);
    report.judge("key to light, " + std::to_string(t.keyToLight.size()) + " keys",
                 spread(t.keyToLight), "median <= 5, max <= 16 ms",
                 median(t.keyToLight) <= 5 && maximum(t.keyToLight) <= 16);
    report.note("screen sampling",
                "every " + ms(sampling.meanPeriod, 2) + ", longest gap " + ms(sampling.longestGap));
    report.note("sound timing uncertainty", ms(session->recording->jitter()));
    return report.print();
}
