#include "game/game.h"

#include <algorithm>

namespace quadrelle {

namespace {

int panelOf(char digit) {
    return digit - '0';
}

std::string cueFor(int panel) {
    return std::string(CueNames[panel]);
}

}  // namespace

Game::Game(Board& board, Runtime& runtime, Speaker& speaker)
    : board_(board), runtime_(runtime), speaker_(speaker) {}

void Game::startUp() {
    random_.seed(runtime_.randomSeed());
    state_.flashCount = 0;
    for (int i = 0; i < PanelCount; ++i) {
        state_.colours[i][0] = board_.panel(i).colour();
        state_.colours[i][1] = PanelLooks[i].lit;
    }
    board_.arrangeBoard();
    newGame();
}

void Game::newGame() {
    // A game chosen from the menu replaces whatever was under way: no panel
    // stays lit, the next playback starts by lighting, and an old flash or
    // restart cannot run into the new game.
    state_.flashCount = 0;
    board_.flashTimer().setInterval(0);
    board_.restartTimer().setInterval(0);
    state_.lit = false;
    showNormalColours();

    state_.sequence = std::string(1, randomDigit());
    state_.entered.clear();
    state_.awaitingRelease.clear();
    board_.statusLine().setText(std::string(RoundPrefix) + "1");
    state_.playPosition = 1;
    board_.playbackTimer().setInterval(FirstLightDelay);
    board_.arrangeBoard();
}

void Game::onResize() {
    board_.arrangeBoard();
}

void Game::onPlaybackTick() {
    showNormalColours();
    const auto length = static_cast<std::int64_t>(state_.sequence.size());
    if (state_.playPosition > length) {
        // Everything is shown: draw the element the player will not see yet,
        // and hand over the turn.
        board_.playbackTimer().setInterval(0);
        state_.sequence += randomDigit();
        state_.playPosition = 1;
        return;
    }
    const int d = panelOf(state_.sequence[state_.playPosition - 1]);
    state_.entered.clear();
    state_.awaitingRelease.clear();
    board_.statusLine().setText(std::string(RoundPrefix) + std::to_string(length));
    board_.arrangeBoard();
    if (!state_.lit) {
        state_.lit = true;
        board_.panel(d).setColour(state_.colours[d][1]);
        board_.playbackTimer().setInterval(LitTime);
        speaker_.playCue(cueFor(d));
    } else {
        state_.lit = false;
        ++state_.playPosition;
        board_.panel(d).setColour(state_.colours[d][0]);
        board_.playbackTimer().setInterval(DarkTime);
    }
}

void Game::onFlashTick() {
    const int p = state_.flashingPanel;
    Panel& panel = board_.panel(p);
    ++state_.flashCount;
    // The panel's own colour decides the toggle, so no flag is kept.
    const bool normal = panel.colour() == state_.colours[p][0];
    panel.setColour(state_.colours[p][normal ? 1 : 0]);
    if (state_.flashCount >= FlashTicks) {
        panel.setColour(state_.colours[p][0]);
        board_.flashTimer().setInterval(0);
        state_.flashCount = 0;
        board_.restartTimer().setInterval(RestartDelay);
    }
}

void Game::onRestartTick() {
    newGame();
    board_.restartTimer().setInterval(0);
}

void Game::pressPanel(int index, int button) {
    if (!acceptsPress(index, button)) return;
    // The turn takes as many presses as playback showed; one more while the
    // last of them is still held would be checked against the hidden element.
    if (state_.entered.size() + 1 >= state_.sequence.size()) return;
    speaker_.playCue(cueFor(index));
    board_.panel(index).setColour(state_.colours[index][1]);
    state_.entered += static_cast<char>('0' + index);
    state_.awaitingRelease.push_back(state_.entered.size());
}

void Game::releasePanel(int index, int button) {
    if (!acceptsPress(index, button)) return;
    board_.panel(index).setColour(state_.colours[index][0]);

    // The release belongs to the oldest press of this panel still held; two
    // such presses (a key and the mouse) entered the same digit. There is
    // none when the press itself was refused.
    const char digit = static_cast<char>('0' + index);
    auto& awaiting = state_.awaitingRelease;
    const auto own = std::find_if(awaiting.begin(), awaiting.end(), [&](std::size_t position) {
        return state_.entered[position - 1] == digit;
    });
    if (own == awaiting.end()) return;
    const std::size_t position = *own;
    awaiting.erase(own);
    checkPress(position);
}

void Game::checkPress(std::size_t position) {
    const char expected = state_.sequence[position - 1];
    if (state_.entered[position - 1] != expected) {
        // Panels still held go dark with the turn, and the flash starts from
        // the due panel's normal colour.
        showNormalColours();
        state_.awaitingRelease.clear();
        board_.statusLine().setText(std::string(WrongStatus));
        state_.flashingPanel = panelOf(expected);
        board_.flashTimer().setInterval(FlashTick);
        board_.arrangeBoard();
        speaker_.playCue(WrongCue);
    } else if (state_.awaitingRelease.empty() &&
               state_.entered.size() == state_.sequence.size() - 1) {
        // Every element shown has been repeated and checked: the next, longer
        // playback.
        board_.playbackTimer().setInterval(FirstLightDelay);
    }
}

bool Game::acceptsPress(int index, int button) {
    return index >= 0 && index < PanelCount && button == LeftButton &&
           board_.playbackTimer().interval() == 0 && board_.flashTimer().interval() == 0 &&
           board_.restartTimer().interval() == 0;
}

char Game::randomDigit() {
    return static_cast<char>('0' + Random::digitFrom(random_.next()));
}

void Game::showNormalColours() {
    for (int i = 0; i < PanelCount; ++i) board_.panel(i).setColour(state_.colours[i][0]);
}

}  // namespace quadrelle
