// Plays Quadrelle as a person does: watches each playback on the screen,
// clicks it back, and keeps a record of every light it saw and why it came.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "panelwatch.h"
#include "xinput.h"
#include "xscreen.h"

namespace quadrelle::robot {

// Something the player saw that a working game would not show.
class PlayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class LightKind { Playback, Press, Flash };

// What the player presses the panels with: the left button, or the keys 1 to 4.
enum class Hand { Mouse, Keys };

struct Light {
    LightKind kind;
    int panel;
    double litAt = 0;   // on the screen
    double darkAt = 0;  // on the screen; 0 while still lit
    // For presses: when the button or key went down and came up, and which.
    double pressedAt = 0, releasedAt = 0;
    Hand hand = Hand::Mouse;
    int playback = -1;  // which playback, counted from 0, for playback lights
};

struct Click {
    double pressedAt = 0, releasedAt = 0;
    std::optional<double> litAt, darkAt;  // nothing when the panel did not answer
};

// A wrong press and what followed it.
struct WrongPress {
    double releasedDarkAt = 0;  // the pressed panel going dark on its release
    int blinks = 0;             // times the expected panel lit
    double firstBlinkLitAt = 0;
    double lastBlinkDarkAt = 0;
    double nextGameLitAt = 0;  // the new game's first light
};

class Player {
public:
    Player(XScreen& screen, XInput& hands, PanelWatch& watch);

    // Watches a playback of `length` lights, the first within firstWithinMs;
    // returns the panels in the order they lit. `whileLit` is called as each
    // light is seen, with its place in the playback.
    std::vector<int> watchPlayback(int length, double firstWithinMs = 3000,
                                   const std::function<void(int)>& whileLit = {});
    // A whole click on one panel, with no other light expected meanwhile.
    Click click(int panel, int button = LeftButton, double holdMs = 60);
    // The same with the panel's key.
    Click type(int panel, double holdMs = 60);
    // Repeats a sequence. The first press is tried again while the game still
    // ends its playback and ignores it.
    void repeat(const std::vector<int>& panels, Hand hand = Hand::Mouse);
    // Presses `wrong` where `expected` is due and follows the flash up to the
    // new game's first light, whose playback is then watched to its end;
    // returns what happened, and the new game's panel in `newGame`.
    WrongPress pressWrong(int wrong, int expected, int& newGame, double holdMs = 200,
                          Hand hand = Hand::Mouse);
    // Waits quietMs and fails if any panel changes meanwhile.
    void expectStill(double quietMs, const char* what);

    // Saves what the window shows now as PNG.
    bool screenshot(const std::string& path);

    const std::vector<Light>& lights() const { return lights_; }
    // First presses of a turn that the game ignored, still ending its playback.
    int refusedFirstPresses() const { return refusedFirstPresses_; }

private:
    PanelEvent expectEvent(double withinMs, const char* what);
    // `push` puts the button or key down or up and returns when the server
    // took it; a press that lights nothing within answerMs is let go.
    Click press(int panel, Hand hand, const std::function<double(bool)>& push, double answerMs,
                double holdMs);

    XScreen& screen_;
    XInput& hands_;
    PanelWatch& watch_;
    std::vector<Light> lights_;
    int playbacks_ = 0;
    int refusedFirstPresses_ = 0;
};

}  // namespace quadrelle::robot
