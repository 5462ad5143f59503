// startup_bench --program PATH --bare PATH [--runs N]
//
// From exec to the window drawn on the screen, and the most memory the
// process then holds, for the game and for a bare Qt 6 main window, run in
// turn so that both see the same machine. A third start, of the bare window
// with a menu and a line of text, shows what the fonts and the menu bar cost
// any window that has them. Run it inside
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

// Both windows show dark red at this point of their top left, the game's
// first panel, once they are drawn.
constexpr int ProbeX = 58, ProbeY = 80;
constexpr std::uint32_t DarkRed = 0xC00000;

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
        if (area && screen.pixel(area->x + ProbeX, area->y + ProbeY) == DarkRed) break;
        if (nowMs() > deadline || !process.running()) {
            tellFailure(program, process, "drew no first panel");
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
    std::string program, bare;
    int runs = 10;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--program") program = argv[++i];
        if (option == "--bare") bare = argv[++i];
        if (option == "--runs") runs = std::max(1, std::atoi(argv[++i]));
    }
    if (program.empty() || bare.empty()) {
        std::fprintf(stderr, "usage: startup_bench --program PATH --bare PATH [--runs N]\n");
        return 2;
    }
    XScreen screen;
    ScratchFolder elsewhere;
    std::vector<double> gameMs, bareMs, textMs, gameMiB, bareMiB;
    // One unmeasured start of each first, so that both find the libraries
    // and fonts in the page cache.
    for (int i = -1; i < runs; ++i) {
        const std::optional<Start> g = launch(screen, program, {}, "Quadrelle", elsewhere.path());
        const std::optional<Start> b = launch(screen, bare, {}, "Bare", elsewhere.path());
        const std::optional<Start> t = launch(screen, bare, {"--text"}, "Bare", elsewhere.path());
        if (!g || !b || !t) {
            std::fprintf(stderr, "startup_bench: %s did not show its window\n",
                         g ? "the bare window" : "the game");
            return 1;
        }
        if (i < 0) continue;
        gameMs.push_back(g->visibleMs);
        bareMs.push_back(b->visibleMs);
        textMs.push_back(t->visibleMs);
        gameMiB.push_back(g->rssMiB);
        bareMiB.push_back(b->rssMiB);
    }
    const double ratio = median(gameMs) / median(bareMs);
    const double extra = median(gameMiB) - median(bareMiB);
    char text[64];
    Report report("start-up and memory");
    report.note(
        "exec to visible, game, " + std::to_string(runs) + " runs",
        "median " + ms(median(gameMs)) + ", " + ms(minimum(gameMs)) + " to " + ms(maximum(gameMs)));
    report.note(
        "exec to visible, bare window",
        "median " + ms(median(bareMs)) + ", " + ms(minimum(bareMs)) + " to " + ms(maximum(bareMs)));
    report.note(
        "exec to visible, bare window with menu and text",
        "median " + ms(median(textMs)) + ", " + ms(minimum(textMs)) + " to " + ms(maximum(textMs)));
    std::snprintf(text, sizeof text, "%.2f x", ratio);
    report.judge("game against bare window", text, "<= 1.15 x", ratio <= 1.15);
    std::snprintf(text, sizeof text, "%.1f MiB, bare %.1f MiB", median(gameMiB), median(bareMiB));
    report.note("peak RSS, game", text);
    std::snprintf(text, sizeof text, "%+.1f MiB", extra);
    report.judge("peak RSS over the bare window", text, "<= 15 MiB", extra <= 15);
    return report.print();
}
