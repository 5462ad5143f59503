// quadrelle_soak: the game played by a robot for a long time, in this process,
// with its real window, timers and sound on Qt's offscreen platform and a
// private sound server, while the process's memory, open files and threads are
// sampled. The robot plays correct rounds up to a length, then presses wrong,
// and the game starts the next by itself; it resizes the window at the start
// of every game, and now and then chooses New Game during a playback. Prints a table of the
// samples, the figures, and a summary line that tells whether they stayed flat.
//
//   quadrelle_soak [--minutes M | --seconds S] [--every S] [--rounds N] [--silent]
//
// 30 minutes unless told otherwise, a sample every minute (or every thirtieth
// of a shorter run), games of 4 rounds. --silent plays with no sound at all.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/report.h"
#include "board/mainwindow.h"
#include "board/qtruntime.h"
#include "game/game.h"
#include "sound/cuespeaker.h"
#include "tests/fakes/speakers.h"
#include "tests/support/pulseserver.h"
#include "tests/support/scratchdirectory.h"
#include "tests/support/speakerprobe.h"

namespace {

using namespace quadrelle;
using fake::SilentSpeaker;
using quadrelle::testing::SpeakerProbe;

struct Options {
    double seconds = 30 * 60;
    double every = 0;  // 0: chosen from the length of the run
    int rounds = 4;
    bool silent = false;
};

std::optional<Options> parse(int argc, char* argv[]) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--minutes" && hasValue) {
            o.seconds = 60 * std::atof(argv[++i]);
        } else if (arg == "--seconds" && hasValue) {
            o.seconds = std::atof(argv[++i]);
        } else if (arg == "--every" && hasValue) {
            o.every = std::atof(argv[++i]);
        } else if (arg == "--rounds" && hasValue) {
            o.rounds = std::atoi(argv[++i]);
        } else if (arg == "--silent") {
            o.silent = true;
        } else {
            return std::nullopt;
        }
    }
    if (o.seconds <= 0 || o.rounds < 1 || o.every < 0) return std::nullopt;
    if (o.every == 0) o.every = std::clamp(o.seconds / 30, 1.0, 60.0);
    return o;
}

// What the process holds, from /proc.
struct Usage {
    long rssKb = 0;
    long threads = 0;
    long files = 0;
};

Usage usage() {
    Usage u;
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") status >> u.rssKb;
        if (key == "Threads:") status >> u.threads;
        status.ignore(1 << 16, '\n');
    }
    // The listing holds a descriptor of its own; it is there at every sample.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++u.files;
    }
    return u;
}

struct Played {
    long games = 0;  // ended by a wrong press or by New Game
    long rounds = 0;
    long presses = 0;
    long resizes = 0;
    long newGames = 0;
};

// Plays as a quick, tireless player: one step every 40 ms, a press on one
// step and its release on the next.
class Robot {
public:
    Robot(MainWindow& window, int rounds) : window_(window), rounds_(rounds) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
        timer_.start(40);
        startOfGame();
    }

    const Played& played() const { return played_; }

private:
    bool playersTurn() const {
        return window_.playbackTimer().interval() == 0 && window_.flashTimer().interval() == 0 &&
               window_.restartTimer().interval() == 0;
    }

    QPoint centreOf(int panel) const {
        PanelWidget* widget = window_.panelWidget(panel);
        return widget->mapTo(&window_, widget->rect().center());
    }

    void step() {
        const GameState& s = window_.game().state();
        if (s.sequence.size() < lastLength_) startOfGame();
        lastLength_ = s.sequence.size();
        if (!playersTurn()) {
            // Every seventh game is cut short by New Game while a panel is lit.
            if (played_.games % 7 == 6 && s.sequence.size() == 3 && s.lit) {
                window_.newGameAction()->trigger();
                ++played_.newGames;
                ++played_.games;
            }
            return;
        }
        if (held_ >= 0) {
            QTest::mouseRelease(window_.windowHandle(), Qt::LeftButton, {}, centreOf(held_));
            held_ = -1;
            if (window_.flashTimer().interval() != 0) ++played_.games;
            if (window_.playbackTimer().interval() != 0) ++played_.rounds;
            return;
        }
        const std::size_t shown = s.sequence.size() - 1;
        const std::size_t k = s.entered.size();
        const int due = s.sequence[k] - '0';
        // In the last round, the middle press goes wrong.
        const bool wrong = static_cast<int>(shown) >= rounds_ && k == shown / 2;
        held_ = wrong ? (due + 1 + static_cast<int>(random_() % 3)) % PanelCount : due;
        QTest::mousePress(window_.windowHandle(), Qt::LeftButton, {}, centreOf(held_));
        ++played_.presses;
    }

    // A new game: the window takes the next of a few sizes, as a player's
    // window manager gives them, the largest first, so that what it needs is
    // there from the start.
    void startOfGame() {
        static constexpr QSize sizes[] = {
            {1000, 800}, {225, 226}, {640, 480}, {300, 700}, {900, 250}};
        const QSize frame = window_.size() - window_.clientArea()->size();
        window_.resize(sizes[played_.resizes % std::size(sizes)] + frame);
        ++played_.resizes;
    }

    MainWindow& window_;
    const int rounds_;
    QTimer timer_;
    std::minstd_rand random_{7};
    int held_ = -1;
    std::size_t lastLength_ = 0;
    Played played_;
};

struct Sample {
    double seconds;
    Usage usage;
    Played played;
};

std::string megabytes(long kb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", kb / 1024.0);
    return text;
}

int report(const Options& options, const std::vector<Sample>& samples, const std::string& sound) {
    // Caches fill while the first games are played; what follows must be flat.
    const double warmUp = std::min(120.0, options.seconds / 5);
    const auto base = std::find_if(samples.begin(), samples.end(),
                                   [&](const Sample& s) { return s.seconds + 0.5 >= warmUp; });
    bench::Report r("soak");
    if (samples.size() < 2 || base == samples.end()) {
        r.judge("samples after warm-up", std::to_string(samples.size()), "at least 2", false);
        return r.print();
    }
    const Sample& first = samples.front();
    const Sample& last = samples.back();
    long highest = 0;
    for (const Sample& s : samples) highest = std::max(highest, s.usage.rssKb);
    const Played& p = last.played;
    char line[160];
    std::snprintf(line, sizeof line, "%ld games, %ld rounds, %ld presses", p.games, p.rounds,
                  p.presses);
    r.note("played in " + std::to_string(std::lround(last.seconds)) + " s", line);
    std::snprintf(line, sizeof line, "%ld resizes, %ld New Games", p.resizes, p.newGames);
    r.note("and", line);
    r.note("sound", sound);
    r.judge("the game went on", std::to_string(p.rounds) + " rounds won", "at least 1",
            p.rounds > 0);
    r.note("RSS at the first sample", megabytes(first.usage.rssKb));
    r.note("RSS after warm-up (" + std::to_string(std::lround(base->seconds)) + " s)",
           megabytes(base->usage.rssKb));
    r.note("RSS highest", megabytes(highest));
    // The window's size changes with every game, and the sound's output
    // closes while the game waits, so memory, files and threads rise and fall
    // from sample to sample. What leaks raises their peaks: those of the
    // second half are held against those after warm-up in the first.
    const auto middle = std::find_if(base, samples.end(), [&](const Sample& s) {
        return s.seconds >= (base->seconds + last.seconds) / 2;
    });
    if (middle == base || middle == samples.end()) {
        r.judge("samples after warm-up in each half", "not in both", "at least one each", false);
        return r.print();
    }
    Usage early, late;
    for (auto s = base; s != samples.end(); ++s) {
        Usage& peak = s < middle ? early : late;
        peak.rssKb = std::max(peak.rssKb, s->usage.rssKb);
        peak.files = std::max(peak.files, s->usage.files);
        peak.threads = std::max(peak.threads, s->usage.threads);
    }
    const long growth = late.rssKb - early.rssKb;
    r.note("highest RSS after warm-up, first half", megabytes(early.rssKb));
    r.note("highest RSS, second half", megabytes(late.rssKb));
    r.judge("RSS growth after warm-up, peak to peak", (growth >= 0 ? "+" : "") + megabytes(growth),
            "at most 1.0 MB", growth <= 1024);
    r.judge("most open files, first half and second",
            std::to_string(early.files) + ", " + std::to_string(late.files), "no more",
            late.files <= early.files);
    r.judge("most threads, first half and second",
            std::to_string(early.threads) + ", " + std::to_string(late.threads), "no more",
            late.threads <= early.threads);
    return r.print();
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::optional<Options> parsed = parse(argc, argv);
    if (!parsed) {
        std::fprintf(stderr,
                     "usage: %s [--minutes M | --seconds S] [--every S] [--rounds N] [--silent]\n",
                     argv[0]);
        return 2;
    }
    const Options& options = *parsed;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    // The sound server outlives the speaker, which outlives the window.
    std::unique_ptr<testing::ScratchDirectory> scratch;
    std::unique_ptr<testing::PulseServer> server;
    std::unique_ptr<Speaker> speaker;
    CueSpeaker* cues = nullptr;
    if (options.silent) {
        speaker = std::make_unique<SilentSpeaker>();
    } else {
        scratch = std::make_unique<testing::ScratchDirectory>();
        server = std::make_unique<testing::PulseServer>(scratch->path());
        if (!server->ready()) {
            std::fprintf(stderr, "quadrelle_soak: the private sound server did not start\n");
            return 1;
        }
        server->UseForThisProcess();
        // As the program makes it: the cues read ahead from beside the program.
        speaker = std::make_unique<CueSpeaker>(
            std::vector<std::string>(CueNames.begin(), CueNames.end()), programFolder());
        cues = static_cast<CueSpeaker*>(speaker.get());
    }

    QApplication app(argc, argv);
    MainWindow window(*speaker);
    window.show();
    Robot robot(window, options.rounds);

    std::printf("soak: %.0f s, a sample every %.0f s, games of %d rounds, %s\n\n", options.seconds,
                options.every, options.rounds, options.silent ? "silent" : "with sound");
    std::printf("%8s %7s %7s %8s %11s %6s %8s\n", "time s", "games", "rounds", "presses", "RSS",
                "files", "threads");
    std::vector<Sample> samples;
    QElapsedTimer clock;
    clock.start();
    const auto sample = [&] {
        const Sample s{clock.elapsed() / 1000.0, usage(), robot.played()};
        samples.push_back(s);
        std::printf("%8.0f %7ld %7ld %8ld %11s %6ld %8ld\n", s.seconds, s.played.games,
                    s.played.rounds, s.played.presses, megabytes(s.usage.rssKb).c_str(),
                    s.usage.files, s.usage.threads);
        std::fflush(stdout);
    };
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, sample);
    sampler.start(static_cast<int>(options.every * 1000));
    QTimer::singleShot(static_cast<int>(options.seconds * 1000), &app, [&] {
        sample();
        QCoreApplication::quit();
    });
    QApplication::exec();
    const char* sound = !cues                            ? "silent"
                        : SpeakerProbe::resting(*cues)   ? "output resting at the end"
                        : SpeakerProbe::hasDevice(*cues) ? "output playing at the end"
                                                         : "no output at the end (lost)";
    return report(options, samples, sound);
}
