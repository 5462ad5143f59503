/*
 * Turns key events into left-button presses and releases of panels. A pressed key stays in held_
 * until it is let go or releaseHeldKeys empties the list, so auto-repeat reports nothing more.
 * Press and release return true for a panel's key, leaving other keys to the caller.
 */
#include "board/panelkeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

#include <X11/XKBlib.h>

#include "game/host.h"

namespace quadrelle {

namespace {

// The keys' places as X11 and Wayland number them (Linux's key codes + 8):
// the main row's 1 to 4, then the keypad's.
constexpr quint32 MainRowPlaces[PanelCount] = {10, 11, 12, 13};
constexpr quint32 KeypadPlaces[PanelCount] = {87, 88, 89, 83};
}  // namespace

PanelKeys::PanelKeys(QObject* parent) : QObject(parent) {}

bool PanelKeys::useDetectableAutoRepeat() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) return false;
    // Qt's connection to the server, seen through Xlib: the setting belongs
    // to the connection and lasts as long as it does.
    Bool supported = False;
    return XkbSetDetectableAutoRepeat(x11->display(), True, &supported) && supported;
}

PanelKeys::Key PanelKeys::keyOf(const QKeyEvent& event) {
    // Place and character together tell the main row's 1 from the keypad's, so both can be held at
    // once.
    return {event.nativeScanCode(), event.key()};
}

int PanelKeys::panelOf(const QKeyEvent& event) {
    // The character decides first, so Key_3 gives panel 2 wherever it sits; otherwise the key's
    // place does, as for Shift+1 or a keypad without Num Lock.
    if (event.key() >= Qt::Key_1 && event.key() <= Qt::Key_4) return event.key() - Qt::Key_1;
    const quint32 place = event.nativeScanCode();
    for (int i = 0; i < PanelCount; ++i) {
        if (place == MainRowPlaces[i] || place == KeypadPlaces[i]) return i;
    }
    return -1;
}

std::vector<PanelKeys::HeldKey>::iterator PanelKeys::find(const Key& key) {
    return std::find_if(held_.begin(), held_.end(),
                        [&key](const HeldKey& held) { return held.key == key; });
}

bool PanelKeys::press(const QKeyEvent& event) {
    const int panel = panelOf(event);
    if (panel < 0) return false;
    const Key key = keyOf(event);
    if (event.isAutoRepeat() || find(key) != held_.end()) return true;
    held_.push_back({key, panel});
    emit pressed(panel, LeftButton);
    return true;
}

bool PanelKeys::release(const QKeyEvent& event) {
    const auto held = find(keyOf(event));
    if (held == held_.end()) return panelOf(event) >= 0;
    if (event.isAutoRepeat()) return true;
    // Read before the erase, which invalidates the iterator.
    const int panel = held->panel;
    held_.erase(held);
    emit released(panel, LeftButton);
    return true;
}

void PanelKeys::releaseHeldKeys() {
    // Emptied before the signals go out, so a key's own later release finds no entry and is not
    // reported twice.
    const std::vector<HeldKey> held = std::exchange(held_, {});
    for (const HeldKey& key : held) emit released(key.panel, LeftButton);
}

}  // namespace quadrelle
