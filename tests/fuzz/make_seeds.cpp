// Writes the fuzzer's seed corpus: storms that reach every phase of the game,
// so that the fuzzer starts from games worth mutating.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/host.h"
#include "tests/fuzz/events.h"

namespace fs = std::filesystem;
using namespace quadrelle;
using namespace quadrelle::fuzz;

namespace {

struct Seed {
    const char* name;
    EventWriter storm;
};

std::uint8_t left(int panel) {
    return encodePointer(panel, LeftButton);
}

// Several correct rounds, a wrong press, and a game after it.
EventWriter playedGame() {
    EventWriter w(0, 45296);
    for (int round = 0; round < 6; ++round) w.op(Op::PlayRound);
    w.op(Op::RunToTurn).op(Op::PressDue).op(Op::PressWrong, 0).op(Op::RunToTurn);
    w.op(Op::PlayRound).op(Op::PlayRound);
    return w;
}

// New Game before the first light, while lit, while dark, in the turn, during
// the flash and during the wait.
EventWriter newGameInEveryPhase() {
    EventWriter w(0, 31337);
    w.advance(200).op(Op::NewGame).advance(700).op(Op::NewGame).advance(1050).op(Op::NewGame);
    w.op(Op::PlayRound).op(Op::RunToTurn).op(Op::PressDue).op(Op::NewGame);
    w.op(Op::RunToTurn).op(Op::PressWrong, 1).advance(75).op(Op::NewGame);
    w.op(Op::RunToTurn).op(Op::PressWrong, 2).advance(400).op(Op::NewGame).op(Op::PlayRound);
    return w;
}

// Resizes through playback and the flash, down to nothing and up to the largest.
EventWriter resizeStorm() {
    EventWriter w(0, 7 * 3600 + 13);
    const std::vector<std::pair<float, float>> sizes{
        {0, 0},   {1, 1},        {65, 67},    {66, 66},   {225, 226},  {100000, 100000},
        {40, 40}, {16777215, 0}, {3000, 200}, {200, 180}, {4095, 255}, {131064, 7}};
    w.op(Op::PlayRound);
    for (int i = 0; i < 40; ++i) {
        const auto [width, height] = sizes[i % sizes.size()];
        w.resize(width, height).advance(37);
    }
    w.op(Op::RunToTurn).op(Op::PressWrong, 0);
    for (int i = 0; i < 30; ++i) {
        const auto [width, height] = sizes[(i * 5) % sizes.size()];
        w.resize(width, height).advance(7);
    }
    w.op(Op::PlayRound);
    return w;
}

// Other buttons in every phase, releases with no press, a press held through
// a whole playback and across New Game.
EventWriter buttonsAndHeldPresses() {
    EventWriter w(0, 600);
    for (int button : {RightButton, MiddleButton, 0}) {
        w.op(Op::Click, encodePointer(1, button)).advance(300);
    }
    w.op(Op::Press, left(2)).op(Op::RunToTurn).op(Op::Release, left(2));
    w.op(Op::Release, left(3)).op(Op::Press, encodePointer(0, RightButton));
    w.op(Op::PressDue).op(Op::Release, encodePointer(0, RightButton));
    w.op(Op::RunToTurn).op(Op::Press, left(1)).op(Op::NewGame).advance(2000);
    w.op(Op::Release, left(1)).op(Op::PlayRound).op(Op::PlayRound);
    return w;
}

// Keys held together, with each other and with the mouse, and rolled over,
// in the turn and from playback into it.
EventWriter keysTogether() {
    EventWriter w(0, 4242);
    w.op(Op::KeyDown, 3).op(Op::RunToTurn).op(Op::KeyDown, 0).op(Op::KeyDown, 1);
    w.op(Op::KeyDown, 2).op(Op::KeyUp, 1).op(Op::KeyUp, 3).op(Op::KeyUp, 0).op(Op::KeyUp, 2);
    w.op(Op::RunToTurn).op(Op::KeyDown, 2).op(Op::Press, left(1)).op(Op::KeyUp, 2);
    w.op(Op::Release, left(1)).op(Op::PlayRound).op(Op::PlayRound).op(Op::KeyDown, 0);
    w.op(Op::PressDue).op(Op::PressDue).op(Op::KeyUp, 0).op(Op::PlayRound);
    return w;
}

// Timers ticking out of time: early, twice over, in every phase.
EventWriter ticksOutOfTime() {
    EventWriter w(0, 86399);
    for (int i = 0; i < 5; ++i) w.op(Op::Tick, 0).advance(3);
    w.op(Op::PlayRound).op(Op::Tick, 0).op(Op::PressWrong, 0);
    for (int i = 0; i < 20; ++i) w.op(Op::Tick, 1);
    w.op(Op::Tick, 2).op(Op::Tick, 2).op(Op::PlayRound);
    return w;
}

// Presses and releases as they come, unpaired, on panels that are not there.
EventWriter rawMouse() {
    EventWriter w(RawMouseFlag, 12345);
    w.op(Op::RunToTurn);
    for (int panel : {0, 1, 2, 3, 0, 1}) w.op(Op::Press, encodePointer(panel, LeftButton, true));
    w.op(Op::Release, encodePointer(3, LeftButton, true));
    w.op(Op::Release, encodePointer(-2, LeftButton, true));
    w.op(Op::Press, encodePointer(5, LeftButton | RightButton, true));
    w.op(Op::Release, encodePointer(4, 8, true)).op(Op::NewGame).op(Op::PlayRound);
    return w;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path folder(argv[1]);
    fs::create_directories(folder);
    const std::vector<Seed> seeds{
        {"played-game", playedGame()},     {"new-game-in-every-phase", newGameInEveryPhase()},
        {"resize-storm", resizeStorm()},   {"buttons-and-held-presses", buttonsAndHeldPresses()},
        {"keys-together", keysTogether()}, {"ticks-out-of-time", ticksOutOfTime()},
        {"raw-mouse", rawMouse()}};
    for (const Seed& seed : seeds) {
        std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
        const auto& bytes = seed.storm.bytes();
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (folder / seed.name).c_str());
            return 1;
        }
    }
    return 0;
}
