/*
 * Finds windows and copies pixels over one X connection, which the constructor opens and the
 * destructor closes after letting go of the shared memory. A capture first goes through a shared
 * segment kept between calls, and falls back to XGetImage when that fails. Once setting up a
 * segment has failed, useShm_ stays off for the rest of the object's life. Requests on a window
 * that may vanish, and the shared memory attach, run under a temporary error handler that reports
 * through the global requestFailed, so they must not overlap between threads.
 */
#include "xscreen.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <stdexcept>

namespace quadrelle::robot {

namespace {

// Set by the handler below while a request that may fail is tried.
bool requestFailed = false;

// Xlib's default handler ends the process on a protocol error; this one records it and lets the
// caller go on. Xlib ignores the return value.
int noteError(Display*, XErrorEvent*) {
    requestFailed = true;
    return 0;
}

// Steps y rows of bytes_per_line, which may include padding, then four bytes a pixel: with 40
// bytes a line, x = 3 and y = 2 start at byte 92. The mask drops the unused top byte, so equal
// colours compare equal.
std::uint32_t rgbOf(const XImage* image, int x, int y) {
    const auto* row = reinterpret_cast<const std::uint8_t*>(image->data) +
                      static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
    std::uint32_t value;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return value & 0xFFFFFF;
}

}  // namespace

XScreen::XScreen() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("cannot open the X display");
    root_ = DefaultRootWindow(display_);
    netWmName_ = XInternAtom(display_, "_NET_WM_NAME", False);
    utf8String_ = XInternAtom(display_, "UTF8_STRING", False);
    const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
    // rgbOf reads its pixels as 0xRRGGBB without looking at the masks, so any other layout is
    // refused here.
    if (DefaultDepth(display_, DefaultScreen(display_)) != 24 || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
        throw std::runtime_error("the screen must be 24-bit true colour");
    }
    // This tells only that the server knows the extension; attaching can still fail, on a remote
    // display for one, and reserveShm finds that out.
    useShm_ = XShmQueryExtension(display_);
}

XScreen::~XScreen() {
    releaseShm();
    XCloseDisplay(display_);
}

std::optional<Window> XScreen::findWindow(const std::string& title) {
    Window rootOut, parent;
    Window* children = nullptr;
    unsigned count = 0;
    // Only direct children of the root are looked at, so a window that a window manager has put
    // inside a frame of its own is not found by its title.
    if (!XQueryTree(display_, root_, &rootOut, &parent, &children, &count)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, children[i], &attributes) ||
            attributes.map_state != IsViewable) {
            continue;
        }
        std::string name;
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so up to 4096 bytes of title are read. A window without
        // the property leaves data null, and the older WM_NAME is tried instead.
        if (XGetWindowProperty(display_, children[i], netWmName_, 0, 1024, False, utf8String_,
                               &type, &format, &items, &after, &data) == Success &&
            data) {
            name.assign(reinterpret_cast<char*>(data), items);
            XFree(data);
        } else {
            char* plain = nullptr;
            if (XFetchName(display_, children[i], &plain) && plain) {
                name = plain;
                XFree(plain);
            }
        }
        if (name == title) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

int XScreen::openPopups() {
    Window rootOut, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, root_, &rootOut, &parent, &children, &count)) return 0;
    int popups = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A pop-up places itself, past any window manager.
        if (XGetWindowAttributes(display_, children[i], &attributes) &&
            attributes.map_state == IsViewable && attributes.override_redirect) {
            ++popups;
        }
    }
    if (children) XFree(children);
    return popups;
}

std::optional<Rect> XScreen::geometry(Window window) {
    // The window may be destroyed between the caller learning its id and these requests, so errors
    // are caught here instead of ending the program.
    XErrorHandler previous = XSetErrorHandler(noteError);
    requestFailed = false;
    XWindowAttributes attributes{};
    Window child;
    int x = 0, y = 0;
    // The attributes give a position relative to the parent, so the window's own origin is
    // translated to the root instead.
    const bool ok = XGetWindowAttributes(display_, window, &attributes) &&
                    XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child);
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (!ok || requestFailed) return std::nullopt;
    return Rect{x, y, attributes.width, attributes.height};
}

// Keeps the segment while the size stays the same and replaces it otherwise. On failure shmImage_
// is null and useShm_ false, which sends capture to XGetImage.
void XScreen::reserveShm(int width, int height) {
    if (shmImage_ && shmImage_->width == width && shmImage_->height == height) return;
    releaseShm();
    const int screen = DefaultScreen(display_);
    shmImage_ =
        XShmCreateImage(display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen),
                        ZPixmap, nullptr, &shm_, width, height);
    if (!shmImage_) {
        useShm_ = false;
        return;
    }
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(shmImage_->bytes_per_line) * height,
                        IPC_CREAT | 0600);
    if (shm_.shmid < 0) {
        XDestroyImage(shmImage_);
        shmImage_ = nullptr;
        useShm_ = false;
        return;
    }
    shm_.shmaddr = shmImage_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XErrorHandler previous = XSetErrorHandler(noteError);
    requestFailed = false;
    XShmAttach(display_, &shm_);
    // An attach error arrives only with a later reply, so it is waited for while noteError is
    // still in place. The server has then also handled the attach before the segment is marked for
    // removal.
    XSync(display_, False);
    XSetErrorHandler(previous);
    // Marked for removal now, so the segment goes when both sides let go.
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    if (requestFailed) {
        shmdt(shm_.shmaddr);
        shmImage_->data = nullptr;
        XDestroyImage(shmImage_);
        shmImage_ = nullptr;
        useShm_ = false;
    }
}

// The server detaches first, then this process unmaps the memory. The image's pointer to it is
// cleared before the image is destroyed. Without an image this does nothing, so callers need not
// check.
void XScreen::releaseShm() {
    if (!shmImage_) return;
    XShmDetach(display_, &shm_);
    XSync(display_, False);
    shmdt(shm_.shmaddr);
    shmImage_->data = nullptr;
    XDestroyImage(shmImage_);
    shmImage_ = nullptr;
}

Image XScreen::capture(const Rect& area) {
    Image out;
    out.width = area.width;
    out.height = area.height;
    out.pixels.resize(static_cast<std::size_t>(area.width) * area.height);
    if (area.width <= 0 || area.height <= 0) return out;
    if (useShm_) reserveShm(area.width, area.height);
    XImage* image = nullptr;
    // Tested again because reserveShm may just have switched it off.
    if (useShm_) {
        if (shmImage_ && XShmGetImage(display_, root_, shmImage_, area.x, area.y, AllPlanes)) {
            for (int y = 0; y < area.height; ++y)
                for (int x = 0; x < area.width; ++x)
                    out.pixels[static_cast<std::size_t>(y) * area.width + x] =
                        rgbOf(shmImage_, x, y);
            return out;
        }
    }
    image = XGetImage(display_, root_, area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
    // The result keeps the size asked for, with its pixels as resize left them.
    if (!image) return out;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            out.pixels[static_cast<std::size_t>(y) * area.width + x] = rgbOf(image, x, y);
    XDestroyImage(image);
    return out;
}

// Goes through a 1 by 1 capture, so with shared memory a larger segment is given up and the next
// large capture has to make it anew.
std::uint32_t XScreen::pixel(int x, int y) {
    const Image image = capture(Rect{x, y, 1, 1});
    return image.pixels.empty() ? 0 : image.pixels[0];
}

}  // namespace quadrelle::robot
