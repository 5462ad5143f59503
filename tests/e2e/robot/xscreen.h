// The robot's eyes: one connection to the X server that finds windows and
// copies pixels off the screen, through shared memory where the server has it.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <optional>
#include <string>

#include "image.h"

namespace quadrelle::robot {

class XScreen {
public:
    // Connects to $DISPLAY; throws when it cannot.
    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    Display* display() const { return display_; }
    Window root() const { return root_; }

    // A mapped top-level window with this title.
    std::optional<Window> findWindow(const std::string& title);
    // How many menus and other pop-ups are open on the screen.
    int openPopups();
    // Where a window lies on the screen, in root coordinates; nothing once it is gone.
    std::optional<Rect> geometry(Window window);
    // What the screen shows in `area` (root coordinates), menus over the window included.
    Image capture(const Rect& area);
    // The colour of one pixel of the screen.
    std::uint32_t pixel(int x, int y);

private:
    void reserveShm(int width, int height);
    void releaseShm();

    Display* display_ = nullptr;
    Window root_ = 0;
    Atom netWmName_ = 0, utf8String_ = 0;
    bool useShm_ = false;
    XShmSegmentInfo shm_{};
    XImage* shmImage_ = nullptr;
};

}  // namespace quadrelle::robot
