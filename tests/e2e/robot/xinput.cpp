/*
 * Drives the pointer, buttons, keys and window state over one X connection, opened by the
 * constructor and closed by the destructor. Each call queues its request and then goes through
 * sync(), which waits for the server and yields the time estimate that moveTo, button and key
 * return.
 */
#include "xinput.h"

#include <X11/extensions/XTest.h>

#include <stdexcept>

#include "monoclock.h"

namespace quadrelle::robot {

XInput::XInput() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("cannot open the X display");
    int event, error, major, minor;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        throw std::runtime_error("the X server has no XTest extension");
    }
}

XInput::~XInput() {
    XCloseDisplay(display_);
}

double XInput::sync() {
    // The server handles the fake event before it answers the round trip.
    const double before = nowMs();
    // Xlib buffers requests, so without this they could sit unsent; False keeps events already
    // queued.
    XSync(display_, False);
    // The midpoint is off by at most half the round trip: 100 before and 104 after give 102.
    return (before + nowMs()) / 2;
}

double XInput::moveTo(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    return sync();
}

double XInput::button(int number, bool down) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(number), down ? True : False, CurrentTime);
    return sync();
}

double XInput::key(const std::string& name, bool down) {
    const KeySym keysym = XStringToKeysym(name.c_str());
    // XKeysymToKeycode gives 0 for a keysym the keyboard map lacks, so unknown names and unmapped
    // keys fail alike.
    const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(display_, keysym);
    if (code == 0) throw std::runtime_error("no key for " + name);
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    return sync();
}

void XInput::type(const std::string& name, const std::string& modifier) {
    if (!modifier.empty()) key(modifier, true);
    key(name, true);
    sleepFor(20);
    key(name, false);
    if (!modifier.empty()) key(modifier, false);
}

void XInput::setAutoRepeat(bool on) {
    if (on) {
        XAutoRepeatOn(display_);
    } else {
        XAutoRepeatOff(display_);
    }
    sync();
}

void XInput::focus(Window window) {
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    sync();
}

void XInput::resize(Window window, int width, int height) {
    XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    sync();
}

}  // namespace quadrelle::robot
