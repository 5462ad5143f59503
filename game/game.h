// The rules of Quadrelle: state, start-up, new game, playback, the player's
// presses, and the flash and restart after a wrong press. The window calls the
// handlers; everything the rules change on screen goes through Board.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/host.h"
#include "game/panels.h"
#include "game/random.h"

namespace quadrelle {

inline constexpr int FirstLightDelay = 500;  // from arming playback to its first light
inline constexpr int LitTime = 500;
inline constexpr int DarkTime = 100;
inline constexpr int FlashTick = 10;
inline constexpr int FlashTicks = 15;
inline constexpr int RestartDelay = 500;

// Every cue the rules play: panel i's, named by its digit, is CueNames[i]; the
// wrong press's comes last.
inline constexpr std::array<std::string_view, PanelCount + 1> CueNames{"0.wav", "1.wav", "2.wav",
                                                                       "3.wav", "wrong.wav"};
inline const std::string WrongCue{CueNames[PanelCount]};

// The status line's texts: the round's number follows RoundPrefix.
inline constexpr std::string_view RoundPrefix = "Round: ";
inline constexpr std::string_view WrongStatus = "WRONG";

struct GameState {
    // One digit character 0 to 3 per element; the last one is drawn at the end
    // of each playback and stays hidden until the next.
    std::string sequence;
    // What the player has pressed in this turn, in the order the presses came.
    std::string entered;
    // The 1-based positions in entered of the presses whose release has not
    // come yet, oldest first. Keys held together and a key with the mouse
    // are presses at once; each is checked by its own release.
    std::vector<std::size_t> awaitingRelease;
    // 1-based position in sequence of the element being played back.
    std::int32_t playPosition = 0;
    // Per panel: [0] normal colour, [1] lit colour.
    std::array<std::array<Colour, 2>, PanelCount> colours{};
    // The panel that flashes after a wrong press: the one that was due.
    int flashingPanel = 0;
    // Ticks of that flash so far.
    int flashCount = 0;
    // Whether the element at playPosition is lit: the next playback tick
    // darkens it rather than lighting it.
    bool lit = false;
};

class Game {
public:
    Game(Board& board, Runtime& runtime, Speaker& speaker);

    // Once, before the window is first shown.
    void startUp();
    void newGame();
    void onResize();
    void onPlaybackTick();
    // The flash of the panel that was due, after a wrong press.
    void onFlashTick();
    // The end of the wait after the flash: a new game.
    void onRestartTick();
    // A panel's button going down and coming up.
    void pressPanel(int index, int button);
    void releasePanel(int index, int button);

    const GameState& state() const { return state_; }

private:
    bool acceptsPress(int index, int button);
    void checkPress(std::size_t position);
    char randomDigit();
    void showNormalColours();

    Board& board_;
    Runtime& runtime_;
    Speaker& speaker_;
    Random random_;
    GameState state_;
};

}  // namespace quadrelle
