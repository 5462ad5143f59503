// What the rules need of the window, the run-time and the sound. The window
// layer implements these over Qt; the tests implement them over a virtual clock.
#pragma once

#include <cstdint>
#include <string>

namespace quadrelle {

// 0x00BBGGRR: red in the low byte.
using Colour = std::uint32_t;

inline constexpr int PanelCount = 4;

// Mouse buttons as the panels report them.
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;

// A coloured rectangle of the board. A colour reads back exactly as it was set;
// geometry is kept in fractional pixels.
class Panel {
public:
    virtual ~Panel() = default;
    virtual Colour colour() const = 0;
    virtual void setColour(Colour colour) = 0;
    virtual float left() const = 0;
    virtual float top() const = 0;
    virtual float width() const = 0;
    virtual float height() const = 0;
    virtual void setLeft(float value) = 0;
    virtual void setTop(float value) = 0;
    virtual void setWidth(float value) = 0;
    virtual void setHeight(float value) = 0;
};

// The status line: transparent and sized to its text, so width() and height()
// describe the new text as soon as setText() returns.
class Label {
public:
    virtual ~Label() = default;
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
    virtual float left() const = 0;
    virtual float top() const = 0;
    virtual float width() const = 0;
    virtual float height() const = 0;
    virtual void setLeft(float value) = 0;
    virtual void setTop(float value) = 0;
};

// A millisecond timer. 0 means stopped. Setting any other value starts the
// count afresh from that moment; after setting 0 no tick arrives, not even one
// that was already due.
class Timer {
public:
    virtual ~Timer() = default;
    virtual int interval() const = 0;
    virtual void setInterval(int milliseconds) = 0;
};

class Board {
public:
    virtual ~Board() = default;
    virtual Panel& panel(int index) = 0;
    virtual Label& statusLine() = 0;
    virtual Timer& playbackTimer() = 0;
    virtual Timer& flashTimer() = 0;
    virtual Timer& restartTimer() = 0;
    // The client area below the menu bar, in pixels.
    virtual float clientWidth() const = 0;
    virtual float clientHeight() const = 0;
    // Sizes the panels to the client area and centres the label.
    virtual void arrangeBoard() = 0;
};

class Runtime {
public:
    virtual ~Runtime() = default;
    // A seed for the game's generator, a new one at every call: two games
    // started at the same moment get different ones.
    virtual std::uint32_t randomSeed() const = 0;
};

class Speaker {
public:
    virtual ~Speaker() = default;
    // Starts the named cue file and returns at once; a cue already sounding is
    // cut off. A file that cannot be played is passed over in silence.
    virtual void playCue(const std::string& name) = 0;
};

}  // namespace quadrelle
