// held_keys_test --program PATH --workdir DIR [--holds N]
//
// Holds a panel's key as a player does, a second and a half at a time, with
// the X server's auto-repeat on and a spinning process on every core: the
// panel must stay lit through every hold, and the press be checked once, when
// the key comes up. Half the holds are of the key due, which the next
// playback follows, half of a wrong one, which the flash follows. Run it
// inside with-servers.sh --display; it starts the program in DIR.
#include <X11/XKBlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/load.h"
#include "robot/panelwatch.h"
#include "robot/player.h"
#include "robot/session.h"

using namespace quadrelle::robot;

namespace {

constexpr double HoldMs = 1500;
// From the release of the last correct press to the next playback's first
// light; the check allows a busy machine's late timers but not a press
// checked at the first repeat, a second before the release.
constexpr double NextPlaybackMs = 500;

// A hold of `panel`'s key in the turn that has just begun. The turn begins a
// tenth of a second after playback's last light; a press before it is
// refused and tried again.
Click hold(Player& player, int panel) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        sleepFor(150);
        const Click c = player.type(panel, HoldMs);
        if (c.litAt) return c;
    }
    throw PlayError("a held key never lit its panel in the turn");
}

}  // namespace

int main(int argc, char* argv[]) {
    // Each line as it comes, so that a run cut short still shows how far it got.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string program, workdir;
    int holds = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--program") program = argv[i + 1];
        if (option == "--workdir") workdir = argv[i + 1];
        if (option == "--holds") holds = std::stoi(argv[i + 1]);
    }
    if (program.empty() || workdir.empty() || holds < 2) {
        std::fprintf(stderr,
                     "usage: held_keys_test --program PATH --workdir DIR [--holds N]\n"
                     "inside tests/support/with-servers.sh --display\n");
        return 2;
    }

    try {
        Session s(program, workdir, "");
        XKeyboardState keyboard;
        XGetKeyboardControl(s.screen.display(), &keyboard);
        unsigned delay = 0, interval = 0;
        XkbGetAutoRepeatRate(s.screen.display(), XkbUseCoreKbd, &delay, &interval);
        if (keyboard.global_auto_repeat != AutoRepeatModeOn || delay >= HoldMs) {
            std::printf("FAILED the X server repeats a held key within the hold\n");
            return 1;
        }
        std::printf("       auto-repeat after %u ms, every %u ms\n", delay, interval);

        const quadrelle::bench::Load load;
        std::printf("       %zu spinning processes\n", load.size());
        Player& player = *s.player;
        int due = player.watchPlayback(1, 10000).front();
        for (int i = 0; i < holds; i += 2) {
            // Round 1: the key due, held; the press is checked when it comes up.
            const Click right = hold(player, due);
            const std::vector<int> two = player.watchPlayback(2, 5000);
            const double after =
                player.lights()[player.lights().size() - 2].litAt - right.releasedAt;
            if (two.front() != due || after < NextPlaybackMs - 50) {
                throw PlayError("the next playback came " + std::to_string(after) +
                                " ms after a held correct key came up");
            }
            // Round 2: the first element clicked, then a wrong key held.
            player.repeat({two.front()}, Hand::Keys);
            const int wrong = (two[1] + 1) % Panels;
            const WrongPress w = player.pressWrong(wrong, two[1], due, HoldMs, Hand::Keys);
            if (w.firstBlinkLitAt < w.releasedDarkAt) {
                throw PlayError("the due panel blinked before the wrong key came up");
            }
            std::printf("ok     holds %d and %d: lit throughout, checked on coming up\n", i + 1,
                        i + 2);
        }
    } catch (const PlayError& e) {
        std::printf("FAILED %s\n", e.what());
        return 1;
    }
    std::printf("ok     %d holds of 1.5 s on a busy machine\n", holds);
    return 0;
}
