// play_test --program PATH --workdir DIR [--screenshot FILE]
//
// Plays the real program on a real X server as a person would: it watches the
// panels on the screen, repeats each playback with the mouse, makes a wrong
// press, uses the File menu from the keyboard, resizes the window, and listens
// to the sound server's output for each panel's tone. Run it inside
// with-servers.sh --display --sound=...; it starts the program in DIR, which should not be
// the program's own folder.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "robot/checks.h"
#include "robot/listening.h"
#include "robot/monoclock.h"
#include "robot/panelwatch.h"
#include "robot/player.h"
#include "robot/process.h"
#include "robot/session.h"
#include "robot/stats.h"
#include "robot/timings.h"

using namespace quadrelle::robot;

namespace {

// For a step that throws PlayError when the game does anything else: reached,
// it has passed.
void passed(const std::string& what) {
    std::printf("ok     %s\n", what.c_str());
}

bool within(double value, double lo, double hi) {
    return value >= lo && value <= hi;
}

void printRow(const char* name, const std::vector<double>& values, double target) {
    std::printf("  %-44s %4zu %9.1f %9.1f %9.1f %9.1f\n", name, values.size(), target,
                median(values), minimum(values), maximum(values));
}

// The panels where a client area of width x height below a menu bar of
// `menu` pixels puts them: a two-by-two grid with 20-pixel margins all round
// and between.
bool laidOutFor(const Layout& layout, int width, int height, int menu) {
    const double w = width / 2.0 - 30, h = (height - menu) / 2.0 - 30;
    for (int i = 0; i < Panels; ++i) {
        const Rect& r = layout.panels[i];
        const double left = i % 2 ? w + 40 : 20;
        const double top = menu + (i / 2 ? h + 40 : 20);
        if (std::abs(r.x - layout.window.x - left) > 1 ||
            std::abs(r.y - layout.window.y - top) > 1 || std::abs(r.width - w) > 1 ||
            std::abs(r.height - h) > 1) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string program, workdir, screenshot;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--program") program = argv[i + 1];
        if (option == "--workdir") workdir = argv[i + 1];
        if (option == "--screenshot") screenshot = argv[i + 1];
    }
    const char* monitor = std::getenv("QUADRELLE_PULSE_MONITOR");
    if (program.empty() || workdir.empty() || !monitor) {
        std::fprintf(stderr,
                     "usage: play_test --program PATH --workdir DIR [--screenshot FILE]\n"
                     "inside tests/support/with-servers.sh --display --sound=pulseaudio\n");
        return 2;
    }

    // The tones to listen for, from the cue files beside the real program.
    const std::optional<CueTones> tones = measureCues(folderOf(program));
    check(tones.has_value(), "the cue files beside the program hold four distinct tones");
    if (!tones) return 1;
    std::printf("       panel tones: %.1f, %.1f, %.1f, %.1f Hz\n", tones->hz[0], tones->hz[1],
                tones->hz[2], tones->hz[3]);

    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(program, workdir, monitor);
    } catch (const PlayError& e) {
        check(false, std::string("the program opens its window: ") + e.what());
        return 1;
    }
    passed("a window titled Quadrelle appears with four panels in their normal colours");
    Session& s = *session;
    const Layout& layout = s.opening;
    const int menu = layout.panels[0].y - layout.window.y - 20;
    check(laidOutFor(layout, layout.window.width, layout.window.height, menu) &&
              layout.window.width == 225 && layout.window.height - menu == 226,
          "they fill a client area of 225 x 226 in a two-by-two grid");
    XInput& hands = s.hands;
    Player& player = *s.player;
    SoundRecorder& recording = *s.recording;
    Process& game = *s.game;
    const Window window = s.window;
    std::vector<WrongPress> wrongs;
    bool shot = false;

    try {
        std::vector<int> sequence = player.watchPlayback(1, 10000);
        passed("the first game plays one element by itself");
        for (int round = 1; round <= 4; ++round) {
            if (round == 2) {
                // A right click on a panel that is not due would be a wrong press
                // if it counted.
                const Click right = player.click((sequence[0] + 1) % Panels, RightButton, 150);
                player.expectStill(400, "after a right click");
                check(!right.litAt, "a right click lights nothing and counts for nothing");
            }
            if (round == 3) {
                // Asked from outside to grow far past the screen, the window
                // comes back within it before it takes what such a window
                // would need: 1.6 GB at 20000 x 20000.
                Display* display = s.screen.display();
                const int screenWidth = DisplayWidth(display, DefaultScreen(display));
                const int screenHeight = DisplayHeight(display, DefaultScreen(display));
                hands.resize(window, 20000, 20000);
                const bool bounded = waitFor(5000, [&] {
                    const std::optional<Rect> area = s.screen.geometry(window);
                    return area && area->width <= screenWidth && area->height <= screenHeight;
                });
                check(bounded, "a window asked to be 20000 x 20000 comes back within the screen");
                const long long peakKiB = peakRssKiB(game.pid());
                check(peakKiB > 0 && peakKiB < 512 * 1024,
                      "and the game never held more than 512 MiB (" +
                          std::to_string(peakKiB / 1024) + " MiB)");
                const int width = 420, height = menu + 300;
                hands.resize(window, width, height);
                std::optional<Layout> resized;
                const bool relaid = waitFor(5000, [&] {
                    resized = findPanels(s.screen, window);
                    return resized && laidOutFor(*resized, width, height, menu);
                });
                check(relaid, "a resize to 420 x 300 lays the panels out afresh");
                if (resized) s.watch->setLayout(*resized);
                player.expectStill(300, "after the resize");
            }
            player.repeat(sequence);
            const std::vector<int> next = player.watchPlayback(round + 1, 3000, [&](int element) {
                if (round == 2 && element == 1 && !screenshot.empty()) {
                    shot = player.screenshot(screenshot);
                }
            });
            check(std::equal(sequence.begin(), sequence.end(), next.begin()),
                  "round " + std::to_string(round + 1) + " plays the last one's " +
                      std::to_string(round) + " again and one more");
            sequence = next;
        }
        if (!screenshot.empty()) check(shot, "a screenshot of a playback was saved");

        // One right, then a wrong one where the second is due.
        player.repeat({sequence[0]});
        const int due = sequence[1];
        int fresh = -1;
        wrongs.push_back(player.pressWrong((due + 2) % Panels, due, fresh));
        const WrongPress& wrong = wrongs.back();
        check(wrong.blinks >= 3, "a wrong press blinks the panel that was due (" +
                                     std::to_string(wrong.blinks) + " blinks seen)");
        check(within(wrong.nextGameLitAt - wrong.lastBlinkDarkAt, 600, 2500),
              "about a second after the blinking a new game begins");
        player.expectStill(1000, "after the new game's first playback");
        passed("the new game plays one element");

        player.repeat({fresh});
        const std::vector<int> two = player.watchPlayback(2);
        check(two.front() == fresh, "the new game goes on like the first");

        // File, New Game from the keyboard in the middle of a turn.
        hands.type("f", "Alt_L");
        check(waitFor(5000, [&] { return s.screen.openPopups() > 0; }),
              "Alt+F opens the File menu");
        hands.type("n");
        player.watchPlayback(1, 4000);
        player.expectStill(1000, "after the playback of a game chosen from the menu");
        passed("Alt+F, N starts a new game of one element");

        // The letter underlined in "Exit" is its access key.
        hands.type("f", "Alt_L");
        waitFor(5000, [&] { return s.screen.openPopups() > 0; });
        hands.type("e");
        const std::optional<int> status = game.waitExit(10000);
        check(status && *status == 0, "Alt+F, E ends the program");
    } catch (const PlayError& e) {
        check(false, std::string("the game plays as it should: ") + e.what());
    }
    recording.stop();

    // Every light the game made with a tone: the playback's and the presses'.
    std::vector<double> offsets;
    for (const Light& light : player.lights()) {
        if (light.kind != LightKind::Playback) continue;
        const Heard heard = hear(recording, *tones, light, 0);
        if (heard.onsetMs) offsets.push_back(*heard.onsetMs - light.litAt);
    }
    const double lag = median(offsets);
    int lights = 0, heardOwn = 0;
    for (const Light& light : player.lights()) {
        if (light.kind == LightKind::Flash) continue;
        ++lights;
        const Heard heard = hear(recording, *tones, light, std::isnan(lag) ? 0 : lag);
        const bool own =
            heard.own(light.panel) && (light.kind == LightKind::Press || heard.onsetMs.has_value());
        if (own) {
            ++heardOwn;
        } else {
            std::printf("       panel %d lit at %.0f ms: loudest tone %d, %.1f times the next\n",
                        light.panel, light.litAt - game.startedAt(), heard.loudest, heard.margin);
        }
    }
    check(lights > 0 && heardOwn == lights, "each light is heard with its own tone (" +
                                                std::to_string(heardOwn) + " of " +
                                                std::to_string(lights) + ")");
    check(!offsets.empty() && std::abs(lag) < 150, "the tone starts with the light");

    const Timings t = timingsOf(player.lights(), wrongs);
    check(within(median(t.lit), 400, 700), "a playback light lasts about half a second");
    check(within(median(t.dark), 50, 300), "the pause between lights is short");
    check(within(wrongs.empty() ? NAN : wrongs[0].lastBlinkDarkAt - wrongs[0].releasedDarkAt, 100,
                 800),
          "the blinking is brief");

    const SamplingStats sampling = s.watch->stats();
    std::printf(
        "\nWhat the player saw, in ms:                           n    target    median"
        "       min       max\n");
    printRow("lit, in a playback", t.lit, 500);
    printRow("dark, between two lights", t.dark, 100);
    printRow("flash: wrong release to its 15th tick", t.flash, 150);
    printRow("restart: wrong release to next first light", t.restart, 1150);
    printRow("last blink gone to next first light", t.afterBlinks, 1000);
    printRow("press to light", t.pressToLight, 0);
    printRow("sound onset after the light", offsets, 0);
    std::printf(
        "  screen samples: %lld, every %.2f ms, longest gap %.1f ms; sound timing "
        "within %.1f ms\n",
        sampling.samples, sampling.meanPeriod, sampling.longestGap, recording.jitter());
    return finish("play_test");
}
