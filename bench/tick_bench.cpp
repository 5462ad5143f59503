// tick_bench [--short]
//
// The rules alone, on the fake board: what a playback tick and a press cost
// once the sequence is 10, 1000 or 100000 long. Both should cost the same
// whatever the length: nothing in a tick or a press looks at more than one
// element.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "report.h"
#include "robot/stats.h"
#include "tests/fakes/fakeboard.h"

using namespace quadrelle;
using Clock = std::chrono::steady_clock;

namespace {

struct Cost {
    double tickNs = 0;   // a playback tick, lighting or darkening
    double pressNs = 0;  // a press and its release
};

// The game as it stands when the player has `length` elements to repeat,
// with `before` of them already done. Reaching round n by play takes some n²
// ticks, so the benchmark writes the round straight into the state the game
// owns: a digit string, the entered digits, the playback position.
GameState& roundOf(fake::Rig& rig, const std::string& digits, std::size_t before) {
    auto& state = const_cast<GameState&>(rig.game.state());
    state.sequence = digits;
    state.entered = digits.substr(0, before);
    state.playPosition = 1;
    state.lit = false;
    return state;
}

// One run: the player repeats the last `stretch` elements of a sequence of
// `length`; playback then shows the last `stretch` elements again.
Cost run(std::size_t length, std::size_t stretch, std::mt19937& random) {
    fake::Rig rig;
    rig.runToPlayersTurn();
    std::string digits(length + 1, '0');
    for (char& d : digits) d = static_cast<char>('0' + random() % 4);
    roundOf(rig, digits, length - stretch);
    rig.board.colourLog.reserve(4 * stretch + 16);

    Cost cost;
    auto start = Clock::now();
    for (std::size_t i = length - stretch; i < length; ++i) rig.click(digits[i] - '0');
    cost.pressNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                   static_cast<double>(stretch);
    if (!rig.board.timer(1).running()) throw std::runtime_error("the repetition was not taken");

    // From the first light of the playback, starting `stretch` from its end.
    rig.clock.advance(FirstLightDelay - 1);
    const_cast<GameState&>(rig.game.state()).playPosition =
        static_cast<std::int32_t>(length - stretch + 1);
    rig.board.colourLog.clear();
    const long long ticks = 2 * static_cast<long long>(stretch);
    start = Clock::now();
    rig.clock.advance(static_cast<long long>(stretch) * (LitTime + DarkTime));
    cost.tickNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                  static_cast<double>(ticks);
    if (rig.board.colourLog.size() < static_cast<std::size_t>(ticks)) {
        throw std::runtime_error("the playback did not run");
    }
    return cost;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool quick = argc > 1 && std::string(argv[1]) == "--short";
    const std::size_t lengths[] = {10, 1000, 100000};
    // Each length runs until some 200000 ticks have been timed.
    const std::size_t budget = quick ? 20000 : 200000;
    std::mt19937 random(12345);
    std::vector<double> tick, press;
    std::printf("%10s %12s %12s\n", "length", "tick, ns", "press, ns");
    for (const std::size_t length : lengths) {
        const std::size_t stretch = std::min<std::size_t>(length, 1000);
        std::vector<double> ticks, presses;
        for (std::size_t done = 0; done < budget; done += 2 * stretch) {
            const Cost c = run(length, stretch, random);
            ticks.push_back(c.tickNs);
            presses.push_back(c.pressNs);
        }
        tick.push_back(robot::median(ticks));
        press.push_back(robot::median(presses));
        std::printf("%10zu %12.1f %12.1f\n", length, tick.back(), press.back());
    }
    const double tickRatio = tick.back() / tick.front();
    const double pressRatio = press.back() / press.front();
    char measured[64];
    bench::Report report("tick cost");
    std::snprintf(measured, sizeof measured, "%.0f ns at 10, %.0f ns at 100000", tick.front(),
                  tick.back());
    report.note("playback tick", measured);
    std::snprintf(measured, sizeof measured, "%.2f", tickRatio);
    report.judge("tick, 100000 against 10", measured, "<= 1.5", tickRatio <= 1.5);
    std::snprintf(measured, sizeof measured, "%.0f ns at 10, %.0f ns at 100000", press.front(),
                  press.back());
    report.note("press and release", measured);
    std::snprintf(measured, sizeof measured, "%.2f", pressRatio);
    report.judge("press, 100000 against 10", measured, "<= 1.5", pressRatio <= 1.5);
    return report.print();
}
