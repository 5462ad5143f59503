/*
 * Runs the game's rules on simulated time. Timers register with the clock, whose advance() fires
 * them in due order; their handlers call into the game, which acts on the board, and changes of
 * panel colour are logged at the clock's time. Rig ties these together and plays rounds, telling
 * whose turn it is from the timers alone.
 */
#include "tests/fakes/fakeboard.h"

#include <stdexcept>

#include "board/arrangeboard.h"
#include "board/design.h"
#include "game/panels.h"

namespace quadrelle::fake {

FakeTimer::FakeTimer(VirtualClock& clock, std::function<void()> onTick)
    : clock_(clock), onTick_(std::move(onTick)) {
    clock_.add(this);
}

// Any call restarts the count from the present, even with the same interval. A negative value
// becomes 0, which running() reads as stopped.
void FakeTimer::setInterval(int milliseconds) {
    interval_ = milliseconds < 0 ? 0 : milliseconds;
    due_ = clock_.now() + interval_;
}

void FakeTimer::fire() {
    // The next tick is counted from this one unless the handler sets a new interval.
    due_ += interval_;
    onTick_();
}

// Searches afresh after each tick, since a handler may arm or stop timers. A 50 ms timer armed at
// 0 ticks at 50 and 100 under advance(120), which ends at 120.
void VirtualClock::advance(long long milliseconds) {
    const long long end = now_ + milliseconds;
    for (;;) {
        FakeTimer* next = nullptr;
        for (FakeTimer* timer : timers_) {
            // On a tie the strict comparison keeps the timer added first.
            if (timer->running() && timer->due() <= end && (!next || timer->due() < next->due())) {
                next = timer;
            }
        }
        if (!next) break;
        now_ = next->due();
        next->fire();
    }
    now_ = end;
}

void FakePanel::setColour(Colour colour) {
    if (colour != colour_) log_.push_back({clock_.now(), index_, colour});
    colour_ = colour;
}

// The handlers refer to the caller's pointer itself, so the board can be built before the game,
// but the pointer must be set before a tick fires.
FakeBoard::FakeBoard(VirtualClock& clock, Game*& game)
    : panels_{FakePanel(0, clock, colourLog), FakePanel(1, clock, colourLog),
              FakePanel(2, clock, colourLog), FakePanel(3, clock, colourLog)},
      playbackTimer_(clock, [&game] { game->onPlaybackTick(); }),
      flashTimer_(clock, [&game] { game->onFlashTick(); }),
      restartTimer_(clock, [&game] { game->onRestartTick(); }),
      width_(static_cast<float>(design::ClientArea.width)),
      height_(static_cast<float>(design::ClientArea.height)) {
    for (int i = 0; i < PanelCount; ++i) {
        const design::Rect& r = design::Panels[i];
        panels_[i].setLeft(static_cast<float>(r.left));
        panels_[i].setTop(static_cast<float>(r.top));
        panels_[i].setWidth(static_cast<float>(r.width));
        panels_[i].setHeight(static_cast<float>(r.height));
        panels_[i].setColour(PanelLooks[i].normal);
    }
    // Drops the entries that setting the starting colours has just logged.
    colourLog.clear();
    label_.setText(design::LabelText);
    label_.setLeft(static_cast<float>(design::Label.left));
    label_.setTop(static_cast<float>(design::Label.top));
}

void FakeBoard::arrangeBoard() {
    ++arrangeCount;
    quadrelle::arrangeBoard(*this);
}

FakeTimer& FakeBoard::timer(int number) {
    switch (number) {
        case 1:
            return playbackTimer_;
        case 2:
            return flashTimer_;
        case 3:
            return restartTimer_;
    }
    throw std::out_of_range("no such timer");
}

void FakeBoard::resize(float width, float height) {
    width_ = width;
    height_ = height;
}

Rig::Rig(std::uint32_t seed, bool load) {
    gamePtr = &game;
    runtime.seed = seed;
    if (load) game.startUp();
}

void Rig::click(int panel, int button) {
    game.pressPanel(panel, button);
    game.releasePanel(panel, button);
}

void Rig::repeatSequence() {
    // The last digit is left out: "0213" clicks 0, 2 and 1.
    const std::string shown = state().sequence.substr(0, state().sequence.size() - 1);
    for (char digit : shown) click(digit - '0');
}

bool Rig::playersTurn() {
    return !board.timer(1).running() && !board.timer(2).running() && !board.timer(3).running();
}

void Rig::runToPlayersTurn(long long limit) {
    const long long end = clock.now() + limit;
    // Moves at least 1 ms, even when the turn has already come.
    do {
        clock.advance(1);
    } while (!playersTurn() && clock.now() < end);
    if (!playersTurn()) throw std::runtime_error("the player's turn never came");
}

}  // namespace quadrelle::fake
