// The robot's hands: pointer, buttons and keys through the XTest extension,
// as if a person used the mouse and keyboard, and the window's size as a
// window manager would set it.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace quadrelle::robot {

inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 3;

class XInput {
public:
    // Connects to $DISPLAY; throws when it cannot or the server lacks XTest.
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    // Each returns the time the server took the event (after a round trip).
    double moveTo(int x, int y);
    double button(int number, bool down);
    // A key by its keysym name ("Alt_L", "f").
    double key(const std::string& name, bool down);
    // Presses and releases a key while `modifier` is held, if one is named.
    void type(const std::string& name, const std::string& modifier = {});

    // Switches the server's own repeating of held keys on or off, for every
    // client and until it is switched again.
    void setAutoRepeat(bool on);

    // Gives the window the keyboard, as a window manager does for the active window.
    void focus(Window window);
    void resize(Window window, int width, int height);

private:
    double sync();

    Display* display_ = nullptr;
};

}  // namespace quadrelle::robot
