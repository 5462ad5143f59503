#include "game/game.h"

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

void Game::Load() {
    // The cue files lie beside the program; if the folder cannot be entered
    // they are looked for wherever we are.
    if (const std::string dir = runtime_.programDirectory(); !dir.empty()) {
        runtime_.setCurrentDirectory(dir);
    }
    random_.seed(static_cast<std::uint32_t>(runtime_.secondsSinceMidnight()));
    state_.FlashCount = 0;
    for (int i = 0; i < PanelCount; ++i) {
        state_.PanelColours[i][0] = board_.Shape1(i).backColor();
        state_.PanelColours[i][1] = LitColours[i];
    }
    board_.ArrangeBoard();
    NewGame();
}

void Game::NewGame() {
    // A game chosen from the menu replaces whatever was under way: no panel
    // stays lit, the next playback starts by lighting, and an old flash or
    // restart cannot run into the new game.
    state_.FlashCount = 0;
    board_.Timer2().setInterval(0);
    board_.Timer3().setInterval(0);
    state_.LitPhase = 0;
    showNormalColours();

    state_.Sequence = std::string(1, randomDigit());
    state_.Entered.clear();
    board_.Label1().setCaption("Round: 1");
    state_.PlayPos = 1;
    board_.Timer1().setInterval(FirstLightDelay);
    board_.ArrangeBoard();
}

void Game::Resize() {
    board_.ArrangeBoard();
}

void Game::Timer1Timer() {
    showNormalColours();
    const auto length = static_cast<std::int64_t>(state_.Sequence.size());
    if (state_.PlayPos > length) {
        // Everything is shown: draw the element the player will not see yet,
        // and hand over the turn.
        board_.Timer1().setInterval(0);
        state_.Sequence += randomDigit();
        state_.PlayPos = 1;
        return;
    }
    const int d = panelOf(state_.Sequence[state_.PlayPos - 1]);
    state_.Entered.clear();
    board_.Label1().setCaption("Round: " + std::to_string(length));
    board_.ArrangeBoard();
    if (state_.LitPhase == 0) {
        state_.LitPhase = 1;
        board_.Shape1(d).setBackColor(state_.PanelColours[d][1]);
        board_.Timer1().setInterval(LitTime);
        speaker_.PlayWave(cueFor(d));
    } else {
        state_.LitPhase = 0;
        ++state_.PlayPos;
        board_.Shape1(d).setBackColor(state_.PanelColours[d][0]);
        board_.Timer1().setInterval(DarkTime);
    }
}

void Game::Timer2Timer() {
    const int p = static_cast<int>(state_.FlashPanel);
    Panel& panel = board_.Shape1(p);
    ++state_.FlashCount;
    // The panel's own colour decides the toggle, so no flag is kept.
    const bool normal = panel.backColor() == state_.PanelColours[p][0];
    panel.setBackColor(state_.PanelColours[p][normal ? 1 : 0]);
    if (state_.FlashCount >= FlashTicks) {
        panel.setBackColor(state_.PanelColours[p][0]);
        board_.Timer2().setInterval(0);
        state_.FlashCount = 0;
        board_.Timer3().setInterval(RestartDelay);
    }
}

void Game::Timer3Timer() {
    NewGame();
    board_.Timer3().setInterval(0);
}

void Game::Shape1MouseDown(int index, int button) {
    if (!acceptsPress(index, button)) return;
    speaker_.PlayWave(cueFor(index));
    board_.Shape1(index).setBackColor(state_.PanelColours[index][1]);
    state_.Entered += static_cast<char>('0' + index);
}

void Game::Shape1MouseUp(int index, int button) {
    if (!acceptsPress(index, button)) return;
    board_.Shape1(index).setBackColor(state_.PanelColours[index][0]);

    // Nothing to check when the press itself was refused, nor past the end of
    // the sequence.
    const std::size_t k = state_.Entered.size();
    if (k == 0 || k > state_.Sequence.size()) return;

    const char expected = state_.Sequence[k - 1];
    if (state_.Entered[k - 1] != expected) {
        board_.Label1().setCaption("WRONG");
        state_.FlashPanel = panelOf(expected);
        board_.Timer2().setInterval(FlashTick);
        board_.ArrangeBoard();
        speaker_.PlayWave(WrongCue);
    } else if (k == state_.Sequence.size() - 1) {
        // Every element shown has been repeated: the next, longer playback.
        board_.Timer1().setInterval(FirstLightDelay);
    }
}

bool Game::acceptsPress(int index, int button) {
    return index >= 0 && index < PanelCount && button == LeftButton &&
           board_.Timer1().interval() == 0 && board_.Timer2().interval() == 0 &&
           board_.Timer3().interval() == 0;
}

char Game::randomDigit() {
    return static_cast<char>('0' + Random::digitFrom(random_.next()));
}

void Game::showNormalColours() {
    for (int i = 0; i < PanelCount; ++i) board_.Shape1(i).setBackColor(state_.PanelColours[i][0]);
}

}  // namespace quadrelle
