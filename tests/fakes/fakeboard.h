// A board for the rules without a display: panels and label keep plain
// values, timers run on a virtual clock that a test moves by hand, and every
// colour change and cue is logged with its time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/host.h"
#include "tests/fakes/speakers.h"

namespace quadrelle::fake {

class VirtualClock;

class FakeTimer final : public Timer {
public:
    FakeTimer(VirtualClock& clock, std::function<void()> onTick);
    int interval() const override { return interval_; }
    void setInterval(int milliseconds) override;

    long long due() const { return due_; }
    bool running() const { return interval_ != 0; }
    void fire();

private:
    VirtualClock& clock_;
    std::function<void()> onTick_;
    int interval_ = 0;
    long long due_ = 0;
};

// Time in milliseconds since the rig was made.
class VirtualClock {
public:
    long long now() const { return now_; }
    void add(FakeTimer* timer) { timers_.push_back(timer); }
    // Moves time on, firing every tick that falls due on the way, in order.
    void advance(long long milliseconds);
    void advanceTo(long long time) { advance(time - now_); }

private:
    long long now_ = 0;
    std::vector<FakeTimer*> timers_;
};

struct ColourChange {
    long long time;
    int panel;
    Colour colour;
    bool operator==(const ColourChange&) const = default;
};

class FakePanel final : public Panel {
public:
    FakePanel(int index, const VirtualClock& clock, std::vector<ColourChange>& log)
        : index_(index), clock_(clock), log_(log) {}
    Colour colour() const override { return colour_; }
    void setColour(Colour colour) override;
    float left() const override { return left_; }
    float top() const override { return top_; }
    float width() const override { return width_; }
    float height() const override { return height_; }
    void setLeft(float value) override { left_ = value; }
    void setTop(float value) override { top_ = value; }
    void setWidth(float value) override { width_ = value; }
    void setHeight(float value) override { height_ = value; }

private:
    int index_;
    const VirtualClock& clock_;
    std::vector<ColourChange>& log_;
    Colour colour_ = 0;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// Text 7 pixels a character wide and 16 high.
class FakeLabel final : public Label {
public:
    static constexpr float CharWidth = 7;
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }
    float left() const override { return left_; }
    float top() const override { return top_; }
    float width() const override { return CharWidth * static_cast<float>(text_.size()); }
    float height() const override { return 16; }
    void setLeft(float value) override { left_ = value; }
    void setTop(float value) override { top_ = value; }

private:
    std::string text_;
    float left_ = 0, top_ = 0;
};

class FakeBoard final : public Board {
public:
    // Panels and label start at their design values.
    FakeBoard(VirtualClock& clock, Game*& game);

    FakePanel& panel(int index) override { return panels_.at(index); }
    Label& statusLine() override { return label_; }
    Timer& playbackTimer() override { return playbackTimer_; }
    Timer& flashTimer() override { return flashTimer_; }
    Timer& restartTimer() override { return restartTimer_; }
    float clientWidth() const override { return width_; }
    float clientHeight() const override { return height_; }
    void arrangeBoard() override;

    FakeLabel& label() { return label_; }
    FakeTimer& timer(int number);
    void resize(float width, float height);

    int arrangeCount = 0;
    std::vector<ColourChange> colourLog;

private:
    std::array<FakePanel, PanelCount> panels_;
    FakeLabel label_;
    FakeTimer playbackTimer_, flashTimer_, restartTimer_;
    float width_, height_;
};

class FakeRuntime final : public Runtime {
public:
    std::uint32_t randomSeed() const override { return seed; }

    std::uint32_t seed = 12 * 3600;
};

// The rules wired to the fake board, loaded and ready: the first game's
// playback is armed at time 0; the runtime gives the generator `seed`.
struct Rig {
    explicit Rig(std::uint32_t seed = 12 * 3600, bool load = true);

    VirtualClock clock;
    Game* gamePtr = nullptr;
    FakeBoard board{clock, gamePtr};
    FakeRuntime runtime;
    RecordingSpeaker speaker{[this] { return clock.now(); }};
    Game game{board, runtime, speaker};

    const GameState& state() const { return game.state(); }
    // A whole click on panel i: press and release with the left button.
    void click(int panel, int button = LeftButton);
    // Clicks back everything shown so far.
    void repeatSequence();
    // Runs the clock until the player's turn (all timers stopped).
    void runToPlayersTurn(long long limit = 1'000'000);
    bool playersTurn();
};

}  // namespace quadrelle::fake
