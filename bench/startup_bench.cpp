// startup_bench --program PATH --reference PATH [--runs N]
//
// From exec to the window drawn on the screen, and the most memory the
// process then holds, for the game and for a Qt 6 window with the same
// widgets and nothing behind them (reference_window), run in turn so that
// both see the same machine. Run it inside
// tests/support/with-servers.sh --display --sound=pulseaudio.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "report.h"
#include "robot/monoclock.h"
#include "robot/process.h"
#include "robot/session.h"
#include "robot/stats.h"
#include "robot/xscreen.h"

using namespace quadrelle::robot;
using quadrelle::bench::ms;
using quadrelle::bench::Report;

namespace {

struct Start {
    double visibleMs = 0;  // exec to the first frame on the screen
    double rssMiB = 0;     // the peak, a second after
};

// A point of the menu bar, right of its File menu: the root window behind is
// black, the menu bar light in every style, and a window's first frame is
// drawn whole.
constexpr int ProbeX = 200, ProbeY = 8;

bool light(std::uint32_t rgb) {
    return (rgb >> 16 & 0xFF) >= 0x80 && (rgb >> 8 & 0xFF) >= 0x80 && (rgb & 0xFF) >= 0x80;
}

// Why a start was not measured, printed with the program's name.
void tellFailure(const std::string& program, Process& process, const char* what) {
    const std::optional<int> status = process.waitExit(0);
    if (status) {
        std::fprintf(stderr, "startup_bench: %s %s: it ended with status %d\n", program.c_str(),
                     what, *status);
    } else {
        std::fprintf(stderr, "startup_bench: %s %s within 20 s\n", program.c_str(), what);
    }
}

std::optional<Start> launch(XScreen& screen, const std::string& program,
                            const std::vector<std::string>& args, const char* title,
                            const std::string& workdir) {
    Process process(program, args, workdir);
    const double deadline = process.startedAt() + 20000;
    std::optional<Window> window;
    while (!(window = screen.findWindow(title))) {
        if (nowMs() > deadline || !process.running()) {
            tellFailure(program, process, "showed no window");
            return std::nullopt;
        }
        sleepFor(0.25);
    }
    for (;;) {
        const std::optional<Rect> area = screen.geometry(*window);
        if (area && light(screen.pixel(area->x + ProbeX, area->y + ProbeY))) break;
        if (nowMs() > deadline || !process.running()) {
            tellFailure(program, process, "drew no menu bar");
            return std::nullopt;
        }
        sleepFor(0.25);
    }
    Start start;
    start.visibleMs = nowMs() - process.startedAt();
    // What it takes on in its first second: the sound device opens in that time.
    sleepFor(1000);
    start.rssMiB = static_cast<double>(peakRssKiB(process.pid())) / 1024;
    process.stop();
    return start;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string program, reference;
    int runs = 10;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--program") program = argv[++i];
        if (option == "--reference") reference = argv[++i];
        if (option == "--runs") runs = std::max(1, std::atoi(argv[++i]));
    }
    if (program.empty() || reference.empty()) {
        std::fprintf(stderr, "usage: startup_bench --program PATH --reference PATH [--runs N]\n");
        return 2;
    }
    XScreen screen;
    ScratchFolder elsewhere;
    std::vector<double> gameMs, referenceMs, gameMiB, referenceMiB;
    // One unmeasured start of each first, so that both find the libraries
    // and fonts in the page cache.
    for (int i = -1; i < runs; ++i) {
        const std::optional<Start> g = launch(screen, program, {}, "Quadrelle", elsewhere.path());
        const std::optional<Start> r = launch(screen, reference, {}, "Reference", elsewhere.path());
        if (!g || !r) {
            std::fprintf(stderr, "startup_bench: %s did not show its window\n",
                         g ? "the reference window" : "the game");
            return 1;
        }
        if (i < 0) continue;
        gameMs.push_back(g->visibleMs);
        referenceMs.push_back(r->visibleMs);
        gameMiB.push_back(g->rssMiB);
        referenceMiB.push_back(r->rssMiB);
    }
    const double ratio = median(gameMs) / median(referenceMs);
    const double extra = median(gameMiB) - median(referenceMiB);
    char text[64];
    Report report("start-up and memory");
    report.note(
        "exec to visible, game, " + std::to_string(runs) + " runs",
        "median " + ms(median(gameMs)) + ", " + ms(minimum(gameMs)) + " to " + ms(maximum(gameMs)));
    report.note("exec to visible, same widgets window", "median " + ms(median(referenceMs)) + ", " +
                                                            ms(minimum(referenceMs)) + " to " +
                                                            ms(maximum(referenceMs)));
    std::snprintf(text, sizeof text, "%.2f x", ratio);
    report.judge("game against the same widgets", text, "<= 1.1 x", ratio <= 1.1);
    std::snprintf(text, sizeof text, "%.1f MiB, same widgets %.1f MiB", median(gameMiB),
                  median(referenceMiB));
    report.note("peak RSS, game", text);
    std::snprintf(text, sizeof text, "%+.1f MiB", extra);
    report.judge("peak RSS over the same widgets", text, "<= 10 MiB", extra <= 10);
    return report.print();
}
