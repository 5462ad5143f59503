// loop_bench [--rounds N] [--games N]
//
// Inside the program: the real window, timers and speaker play games of N
// rounds, each ended by a wrong press, with presses made through Qt's window
// system layer. It measures what each playCue costs the GUI thread and the
// longest time a request waits for the event loop, which is as long as the
// game can be late to light a panel or take a press. Run it inside
// tests/support/with-servers.sh --display --sound=pulseaudio; the build puts the cue files
// beside it, where start-up looks for them.
#include <unistd.h>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "board/mainwindow.h"
#include "board/qtruntime.h"
#include "board/startup.h"
#include "game/game.h"
#include "report.h"
#include "robot/process.h"
#include "robot/stats.h"
#include "sound/cuespeaker.h"
#include "tests/support/speakerprobe.h"

using namespace quadrelle;
using bench::Report;
using quadrelle::testing::SpeakerProbe;
using Clock = std::chrono::steady_clock;

namespace {

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Times every cue the game asks for.
class TimedSpeaker final : public Speaker {
public:
    explicit TimedSpeaker(CueSpeaker& inner) : inner_(inner) {}
    void playCue(const std::string& name) override {
        const auto start = Clock::now();
        inner_.playCue(name);
        const double us = microsecondsSince(start);
        if (!SpeakerProbe::hasDevice(inner_)) return;
        (heard_[name]++ == 0 ? first : later).push_back(us);
    }
    std::vector<double> first, later;  // a cue's first call, and all after it

private:
    CueSpeaker& inner_;
    std::map<std::string, int> heard_;
};

// How long the event loop leaves a request waiting: a thread of its own posts
// one every half millisecond, waits till the GUI thread has run it, and keeps
// the delay. The longest delay is the longest stall.
class LoopProbe {
public:
    explicit LoopProbe(QObject* gui) : gui_(gui) {
        thread_ = std::thread([this] { run(); });
    }
    ~LoopProbe() { stop(); }
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    std::atomic<bool> counting{false};
    std::vector<double> delays;  // ms; read once the probe has stopped

private:
    void run() {
        while (!stop_) {
            const auto posted = Clock::now();
            std::atomic<bool> ran{false};
            Clock::time_point ranAt;
            QMetaObject::invokeMethod(
                gui_,
                [&ran, &ranAt] {
                    ranAt = Clock::now();
                    ran = true;
                },
                Qt::QueuedConnection);
            while (!ran && !stop_) std::this_thread::sleep_for(std::chrono::microseconds(50));
            if (!ran) {
                // The loop has ended; the request would outlive its flag.
                QCoreApplication::removePostedEvents(gui_);
                break;
            }
            // Timed on the GUI thread, so that this thread's own wake-up is not counted.
            if (counting) {
                delays.push_back(std::chrono::duration<double, std::milli>(ranAt - posted).count());
            }
            std::this_thread::sleep_until(posted + std::chrono::microseconds(500));
        }
    }
    QObject* gui_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The longest single event the application handled, and what it was.
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_++ > 0) {
            const bool done = QApplication::notify(receiver, event);
            --depth_;
            return done;
        }
        // The receiver may be gone once the event is handled: a single-shot
        // timer deletes itself.
        const char* receiverClass = receiver->metaObject()->className();
        const QEvent::Type type = event->type();
        const auto start = Clock::now();
        const bool done = QApplication::notify(receiver, event);
        const double ms = microsecondsSince(start) / 1000;
        --depth_;
        if (counting && ms > longest) {
            longest = ms;
            longestWhat = QString("%1 to %2")
                              .arg(QEvent::staticMetaObject.enumerator(0).valueToKey(type))
                              .arg(receiverClass)
                              .toStdString();
        }
        return done;
    }
    bool counting = false;
    double longest = 0;
    std::string longestWhat;

private:
    int depth_ = 0;
};

// Plays the game the way a quick player would, from a timer of its own.
class Robot : public QObject {
public:
    Robot(MainWindow& window, int rounds, int games)
        : window_(window), rounds_(rounds), games_(games) {
        connect(&pace_, &QTimer::timeout, this, [this] { step(); });
        pace_.start(150);
    }
    bool done() const { return gamesPlayed_ >= games_; }

private:
    bool playersTurn() const {
        return window_.playbackTimer().interval() == 0 && window_.flashTimer().interval() == 0 &&
               window_.restartTimer().interval() == 0;
    }
    // The button comes up a little after it went down, in an event of its own.
    void click(int panel) {
        PanelWidget* widget = window_.panelWidget(panel);
        const QPoint at = widget->mapTo(&window_, widget->rect().center());
        QTest::mousePress(window_.windowHandle(), Qt::LeftButton, {}, at);
        QTimer::singleShot(40, this, [this, at] {
            QTest::mouseRelease(window_.windowHandle(), Qt::LeftButton, {}, at);
        });
    }
    void step() {
        if (done() || !playersTurn()) {
            pressed_ = 0;
            return;
        }
        const std::string& sequence = window_.game().state().sequence;
        const int shown = static_cast<int>(sequence.size()) - 1;
        const int due = sequence[pressed_] - '0';
        if (shown >= rounds_ && pressed_ == shown - 1) {
            click((due + 1) % PanelCount);
            ++gamesPlayed_;
        } else {
            click(due);
        }
        ++pressed_;
    }

    MainWindow& window_;
    QTimer pace_;
    int rounds_, games_;
    int gamesPlayed_ = 0;
    int pressed_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    int rounds = 5, games = 2;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--rounds") rounds = std::max(1, std::atoi(argv[++i]));
        if (option == "--games") games = std::max(1, std::atoi(argv[++i]));
    }
    TimedApplication app(argc, argv);
    // As the program makes it: the cues read ahead from beside the program.
    CueSpeaker cues({CueNames.begin(), CueNames.end()}, programFolder());
    TimedSpeaker speaker(cues);
    MainWindow window(speaker);
    QObject gui;
    LoopProbe probe(&gui);

    // The cues are heard once the device is open; the game is under way from
    // its first light, and from then on everything counts.
    QTimer start;
    QObject::connect(&start, &QTimer::timeout, [&] {
        if (!window.game().state().lit) return;
        start.stop();
        probe.counting = app.counting = true;
    });
    start.start(1);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!SpeakerProbe::hasDevice(cues) && Clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!SpeakerProbe::hasDevice(cues)) {
        std::fprintf(stderr, "loop_bench: no sound device opened\n");
        return 1;
    }
    window.show();
    // The cues must lie beside the program, where the speaker reads them.
    if (const std::string faults =
            cueFilesMessage(programFolder(), {CueNames.begin(), CueNames.end()});
        !faults.empty()) {
        std::fputs(faults.c_str(), stderr);
        return 1;
    }
    Robot robot(window, rounds, games);
    QTimer finish;
    QObject::connect(&finish, &QTimer::timeout, [&] {
        // The last wrong press's flash and the wait after it count too.
        if (robot.done() && window.playbackTimer().interval() != 0) QCoreApplication::quit();
    });
    finish.start(100);
    QTimer::singleShot(std::chrono::minutes(5), [] { QCoreApplication::exit(1); });
    const auto preemptions = [] {
        for (const robot::ThreadUsage& t : robot::threadUsage(getpid()))
            if (t.tid == getpid()) return t.preemptions;
        return 0LL;
    };
    const long long preemptedBefore = preemptions();
    const int status = QApplication::exec();
    probe.stop();
    const long long preempted = preemptions() - preemptedBefore;
    if (status != 0) {
        std::fprintf(stderr, "loop_bench: the games did not end in time\n");
        return 1;
    }

    using robot::maximum;
    using robot::median;
    std::vector<double> all = speaker.first;
    all.insert(all.end(), speaker.later.begin(), speaker.later.end());
    std::vector<double> delays = probe.delays;
    std::sort(delays.begin(), delays.end());
    const auto us = [](double v) { return bench::ms(v / 1000, 3); };
    Report report("event loop and playCue");
    report.judge("playCue, " + std::to_string(all.size()) + " calls",
                 "median " + us(median(all)) + ", max " + us(maximum(all)), "<= 0.050 ms",
                 !all.empty() && maximum(all) <= 50);
    report.note("  a cue's first call", "max " + us(maximum(speaker.first)));
    report.note("  later calls",
                "median " + us(median(speaker.later)) + ", max " + us(maximum(speaker.later)));
    report.judge("longest event-loop stall, " + std::to_string(delays.size()) + " probes",
                 bench::ms(maximum(delays), 3), "<= 3 ms", !delays.empty() && maximum(delays) <= 3);
    report.note("  99th percentile",
                delays.empty() ? "-" : bench::ms(delays[delays.size() * 99 / 100], 3));
    report.note("  longest single event", bench::ms(app.longest, 3) + ": " + app.longestWhat);
    // A thread the scheduler takes off its core stalls with no event to blame:
    // on a busy machine the longest stall says more of the machine than of the game.
    report.note("  GUI thread preempted", std::to_string(preempted) + " times");
    return report.print();
}
