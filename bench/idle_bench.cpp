// idle_bench --program PATH [--seconds N]
//
// What the game costs while it waits for the player: it plays its first
// element, then nothing happens for N seconds (10 unless told). Every thread's
// CPU time and wake-ups over that time, from /proc. Run it inside
// tests/support/with-servers.sh --display --sound=pulseaudio.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "report.h"
#include "robot/monoclock.h"
#include "robot/process.h"
#include "robot/session.h"

using namespace quadrelle::robot;
using quadrelle::bench::ms;
using quadrelle::bench::Report;

int main(int argc, char* argv[]) {
    std::string program;
    double seconds = 10;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--program") program = argv[++i];
        if (option == "--seconds") seconds = std::max(1.0, std::atof(argv[++i]));
    }
    if (program.empty()) {
        std::fprintf(stderr, "usage: idle_bench --program PATH [--seconds N]\n");
        return 2;
    }
    ScratchFolder elsewhere;
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(program, elsewhere.path(), "");
        session->player->watchPlayback(1, 10000);
    } catch (const PlayError& e) {
        std::fprintf(stderr, "idle_bench: %s\n", e.what());
        return 1;
    }
    // The tick that ends the playback comes a tenth of a second after the
    // light; then the game waits. The robot stops watching, so that nothing
    // but the game itself runs.
    sleepFor(1000);
    session->watch.reset();
    const pid_t pid = session->game->pid();
    std::map<int, ThreadUsage> before;
    for (const ThreadUsage& t : threadUsage(pid)) before[t.tid] = t;
    sleepFor(seconds * 1000);
    const std::vector<ThreadUsage> after = threadUsage(pid);

    Report report("idle");
    double cpu = 0, guiCpu = 0;
    long long wakeups = 0, guiWakeups = 0;
    for (const ThreadUsage& t : after) {
        const ThreadUsage& b = before.count(t.tid) ? before[t.tid] : ThreadUsage{};
        const double threadCpu = t.cpuMs - b.cpuMs;
        const long long threadWakeups = t.wakeups - b.wakeups;
        cpu += threadCpu;
        wakeups += threadWakeups;
        if (t.tid == pid) guiCpu = threadCpu, guiWakeups = threadWakeups;
        report.note("  thread " + t.name + (t.tid == pid ? " (GUI)" : ""),
                    std::to_string(threadWakeups) + " wake-ups, " + ms(threadCpu, 2) + " CPU");
    }
    char window[64];
    std::snprintf(window, sizeof window, "over %.0f s", seconds);
    report.judge(std::string("GUI thread wake-ups ") + window, std::to_string(guiWakeups), "0",
                 guiWakeups == 0);
    report.judge(std::string("GUI thread CPU ") + window, ms(guiCpu, 2), "about 0 (< 1 ms)",
                 guiCpu < 1);
    report.judge(std::string("whole process CPU ") + window,
                 ms(cpu, 2) + ", " + std::to_string(wakeups) + " wake-ups", "about 0 (< 1 ms)",
                 cpu < 1);
    return report.print();
}
