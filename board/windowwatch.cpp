#include "board/windowwatch.h"

#include <xcb/xproto.h>

#include <utility>

namespace quadrelle {

WindowWatch::WindowWatch(WId window, std::function<void()> destroyed)
    : window_(window), destroyed_(std::move(destroyed)) {}

bool WindowWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event another client sent; a window's end is the
    // server's to tell.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* gone = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (gone->window == window_) destroyed_();
    return false;
}

}  // namespace quadrelle
