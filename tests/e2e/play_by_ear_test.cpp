// play_by_ear_test --program PATH --workdir DIR
//
// Plays the real program as a player who cannot see the board: the screen
// reader reads out the status line and the panels' names, which say their
// keys; the sound server's output tells which panel each tone is; the keys
// answer, pressed with xdotool by their codes. It reaches round 4, then
// presses a wrong key, and hears "WRONG" and a new game begin by itself.
// Nothing of it looks at the screen. Run it inside
// tests/support/with-servers.sh --display --sound=pulseaudio --screen-reader;
// it starts the program in DIR.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "robot/checks.h"
#include "robot/listening.h"
#include "robot/monoclock.h"
#include "robot/process.h"
#include "robot/session.h"
#include "robot/soundrecorder.h"
#include "robot/tone.h"
#include "screenreader.h"

using namespace quadrelle::robot;

namespace {

std::string str(const QString& text) {
    return text.toStdString();
}

// Runs xdotool with these arguments; true if it did what was asked.
bool xdotool(const std::vector<std::string>& arguments) {
    static const std::string path = QStandardPaths::findExecutable("xdotool").toStdString();
    Process process(path, arguments, ".");
    const std::optional<int> status = process.waitExit(10000);
    return status && *status == 0;
}

// The panels' keys by their codes on the main row: 1 is code 10, 4 code 13.
std::string codeOf(int key) {
    return std::to_string(9 + key);
}

// Hears the game's sounds one by one as they come, from the sink's monitor:
// each sound begins out of silence, and its first tens of milliseconds tell
// whose tone it is.
class Ears {
public:
    static constexpr int Rate = SoundRecorder::Rate;

    Ears(const SoundRecorder& recording, const CueTones& tones)
        : recording_(recording), tones_(tones) {}

    static constexpr int Other = -1, Silence = -2;

    // The panel whose tone the next sound is, Other for a sound that is none
    // of theirs; nothing if no sound begins within withinMs. The time counts
    // both on the clock and in what has been recorded since, so that a
    // recorder running late does not make a sound seem missed.
    std::optional<int> next(double withinMs) {
        const double until = nowMs() + withinMs;
        const std::size_t enough = recording_.samplesFrom(cursor_).size() + ms(withinMs);
        for (;;) {
            const std::vector<float> heard = recording_.samplesFrom(cursor_);
            const std::optional<std::size_t> start =
                onset(heard, 0, heard.size(), Level, QuietMs, Rate);
            if (start && heard.size() >= *start + ms(ListenMs + 10)) {
                cursor_ += *start + 1;
                return whose(heard, *start + ms(10));
            }
            if (!start && nowMs() > until && heard.size() >= enough) return std::nullopt;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            sleepFor(5);
        }
    }

    // Whether a sound of `kind` is heard within withinMs of the last sound's
    // start, cutting it short or after it.
    bool follows(int kind, double withinMs) {
        const double until = nowMs() + withinMs + 5000;
        for (;;) {
            const std::vector<float> heard = recording_.samplesFrom(cursor_);
            for (std::size_t at = ms(20); at + ms(ListenMs) <= heard.size() && at <= ms(withinMs);
                 at += ms(10)) {
                if (whose(heard, at) == kind) {
                    cursor_ += at;
                    return true;
                }
            }
            if (heard.size() >= ms(withinMs + ListenMs) || nowMs() > until) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            sleepFor(10);
        }
    }

    // Waits for the sound now playing to end; false if it is still heard
    // after withinMs.
    bool quiet(double withinMs) {
        const double until = nowMs() + withinMs;
        for (;;) {
            const std::vector<float> heard = recording_.samplesFrom(cursor_);
            std::size_t still = 0;
            for (std::size_t i = 0; i < heard.size(); ++i) {
                if (std::abs(heard[i]) > Level) {
                    still = 0;
                } else if (++still >= ms(QuietMs)) {
                    cursor_ += i + 1 - still;
                    return true;
                }
            }
            if (nowMs() > until) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            sleepFor(5);
        }
    }

private:
    static constexpr float Level = 0.005f;
    static constexpr double QuietMs = 30, ListenMs = 60;
    static std::size_t ms(double milliseconds) {
        return static_cast<std::size_t>(milliseconds * Rate / 1000);
    }

    int whose(const std::vector<float>& heard, std::size_t from) const {
        std::array<double, Panels> power{};
        for (int i = 0; i < Panels; ++i)
            power[i] = tonePower(heard, from, ms(ListenMs), tones_.hz[i], Rate);
        double energy = 0;
        for (std::size_t i = from; i < from + ms(ListenMs) && i < heard.size(); ++i)
            energy += double(heard[i]) * heard[i];
        if (std::sqrt(energy / double(ms(ListenMs))) < Level) return Silence;
        const auto loudest = std::max_element(power.begin(), power.end());
        for (int i = 0; i < Panels; ++i)
            if (&power[i] != &*loudest && power[i] * 3 > *loudest) return Other;
        return static_cast<int>(loudest - power.begin());
    }

    const SoundRecorder& recording_;
    const CueTones& tones_;
    std::size_t cursor_ = 0;
};

const char* const Colours[Panels] = {"red", "green", "blue", "yellow"};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    std::string program, workdir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--program") program = argv[i + 1];
        if (option == "--workdir") workdir = argv[i + 1];
    }
    const char* monitor = std::getenv("QUADRELLE_PULSE_MONITOR");
    if (program.empty() || workdir.empty() || !monitor) {
        std::fprintf(stderr,
                     "usage: play_by_ear_test --program PATH --workdir DIR\n"
                     "inside with-servers.sh --display --sound=pulseaudio --screen-reader\n");
        return 2;
    }
    const std::optional<CueTones> tones = measureCues(folderOf(program));
    if (!check(tones.has_value(), "the cue files beside the program hold four distinct tones")) {
        return 1;
    }

    std::unique_ptr<ScreenReader> reader;
    try {
        reader = std::make_unique<ScreenReader>();
    } catch (const std::exception& e) {
        check(false, std::string("a screen reader joins the accessibility bus: ") + e.what());
        return 1;
    }
    SoundRecorder recording(monitor);
    Process game(program, {}, workdir);
    Ears ears(recording, *tones);

    if (!check(reader->find("quadrelle", "Game status", 20000),
               "the screen reader finds the game and its status line")) {
        return 1;
    }
    // The keys, as the panels' names tell them, in the board's reading order.
    int keys[Panels] = {0, 0, 0, 0};
    const QRegularExpression panelName("^(\\w+) panel, key (\\d)$");
    int found = 0;
    for (const QString& name : reader->names()) {
        const QRegularExpressionMatch m = panelName.match(name);
        if (!m.hasMatch()) continue;
        for (int i = 0; i < Panels; ++i)
            if (m.captured(1).toLower() == Colours[i]) keys[i] = m.captured(2).toInt();
        ++found;
    }
    check(found == Panels && keys[0] == 1 && keys[1] == 2 && keys[2] == 3 && keys[3] == 4,
          "the four panels' names say their keys: " + str(reader->names().join("; ")));
    check(reader->read() == "Round: 1", "the status line reads " + str(reader->read()));
    // The desktop gives a new window the keyboard; here the test does.
    check(xdotool({"search", "--sync", "--name", "^Quadrelle$", "windowfocus", "--sync"}),
          "the window has the keyboard");

    // A key down, the sound it brings, the key up. In the turn's first
    // moments the game may still ignore a key: it is tried again, as a player
    // would who hears nothing.
    const auto press = [&](int panel, bool retry) -> std::optional<int> {
        for (int attempt = 0; attempt < 10; ++attempt) {
            xdotool({"keydown", codeOf(keys[panel])});
            // A taken key sounds at once; give the game a generous second.
            const std::optional<int> heard = ears.next(1000);
            sleepFor(50);
            xdotool({"keyup", codeOf(keys[panel])});
            if (heard || !retry) return heard;
            sleepFor(100);
        }
        return std::nullopt;
    };

    std::vector<int> sequence;
    bool playing = true;
    for (int round = 1; round <= 4 && playing; ++round) {
        if (round > 1) {
            const std::optional<QString> said = reader->nextAnnouncement(5000);
            playing = check(said && *said == QString("Round: %1").arg(round),
                            "the screen reader announces " + (said ? str(*said) : "nothing"));
            if (!playing) break;
        }
        std::vector<int> heard;
        for (int i = 0; i < round; ++i) {
            const std::optional<int> tone = ears.next(i == 0 ? 5000 : 2000);
            if (!tone || *tone < 0) break;
            heard.push_back(*tone);
        }
        std::string names;
        for (int panel : heard) names += std::string(" ") + Colours[panel];
        playing = check(heard.size() == std::size_t(round) &&
                            std::equal(sequence.begin(), sequence.end(), heard.begin()),
                        "round " + std::to_string(round) + " plays " + std::to_string(round) +
                            " tones, the last round's and one more:" + names);
        if (!playing || round == 4) {
            sequence = heard;
            break;
        }
        ears.quiet(2000);
        std::string answers;
        bool right = true;
        for (std::size_t i = 0; i < heard.size() && right; ++i) {
            const std::optional<int> sound = press(heard[i], i == 0);
            right = sound == heard[i];
            answers += " key " + std::to_string(keys[heard[i]]) + ": " +
                       (!sound        ? "nothing"
                        : *sound >= 0 ? Colours[*sound]
                                      : "another sound");
            ears.quiet(2000);
        }
        playing = check(right, "each key is heard with its own panel's tone:" + answers);
        sequence = heard;
    }

    if (playing) {
        // A wrong key where the first panel is due.
        ears.quiet(2000);
        const int wrong = (sequence[0] + 1) % Panels;
        check(press(wrong, true) == wrong, "a wrong key sounds its own panel's tone");
        check(ears.follows(Ears::Other, 1000),
              "and on its release a sound that is no panel's tone cuts it short");
        const std::optional<QString> said = reader->nextAnnouncement(3000);
        check(said && *said == "WRONG",
              "the screen reader announces " + (said ? str(*said) : "nothing"));
        const std::optional<QString> next = reader->nextAnnouncement(5000);
        check(next && *next == "Round: 1",
              "then it announces " + (next ? str(*next) : "nothing") + ", a new game by itself");
        ears.quiet(2000);
        const std::optional<int> first = ears.next(3000);
        check(first && *first >= 0, "and the new game plays its first tone");
    }

    xdotool({"key", "alt+f"});
    sleepFor(300);
    xdotool({"key", "e"});
    const std::optional<int> status = game.waitExit(10000);
    check(status && *status == 0, "Alt+F, E ends the program");
    recording.stop();
    return finish("play_by_ear_test");
}
