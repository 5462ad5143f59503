#include "board/panelkeys.h"

#include <QKeyEvent>
#include <algorithm>
#include <utility>

#include "game/host.h"

namespace quadrelle {

namespace {

// The keys' places as X11 and Wayland number them (Linux's key codes + 8):
// the main row's 1 to 4, then the keypad's.
constexpr quint32 MainRowPlaces[PanelCount] = {10, 11, 12, 13};
constexpr quint32 KeypadPlaces[PanelCount] = {87, 88, 89, 83};
// A repeat's release and press, passed on by a screen reader's bridge, come
// within a few milliseconds of each other; no finger lifts and presses a key
// again that fast.
constexpr auto RepeatPairGap = std::chrono::milliseconds(25);

}  // namespace

PanelKeys::PanelKeys(QObject* parent, Clock clock) : QObject(parent), clock_(std::move(clock)) {}

PanelKeys::Key PanelKeys::keyOf(const QKeyEvent& event) {
    return {event.nativeScanCode(), event.key()};
}

int PanelKeys::panelOf(const QKeyEvent& event) {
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

bool PanelKeys::isUnflaggedRepeat(const Key& key, quint64 time) const {
    // X11 sends a held key's repeats as a release and a press of the same
    // time. Qt flags the pair as auto-repeat when both have arrived together;
    // on a busy machine the press sometimes comes a moment later, and neither
    // is flagged. The release has been taken by then; the press is not a new
    // one. Only the keyboard's own keys, which have a place, repeat so. The
    // copies of them that a screen reader's bridge passes on carry no time,
    // and are told by how soon the press follows the release.
    if (key.place == 0 || !lastReleased_ || !(*lastReleased_ == key)) return false;
    if (time != 0) return releasedAt_ == time;
    return clock_() - releaseCame_ < RepeatPairGap;
}

bool PanelKeys::press(const QKeyEvent& event) {
    const int panel = panelOf(event);
    if (panel < 0) return false;
    const Key key = keyOf(event);
    if (event.isAutoRepeat() || isUnflaggedRepeat(key, event.timestamp())) return true;
    // A key that is down by our count and goes down again lost its release
    // on the way.
    if (const auto lost = find(key); lost != held_.end()) {
        const int lostPanel = lost->panel;
        held_.erase(lost);
        emit released(lostPanel, LeftButton);
    }
    held_.push_back({key, panel});
    emit pressed(panel, LeftButton);
    return true;
}

bool PanelKeys::release(const QKeyEvent& event) {
    const Key key = keyOf(event);
    lastReleased_ = key;
    releasedAt_ = event.timestamp();
    releaseCame_ = clock_();
    const auto held = find(key);
    if (held == held_.end()) return panelOf(event) >= 0;
    if (event.isAutoRepeat()) return true;
    const int panel = held->panel;
    held_.erase(held);
    emit released(panel, LeftButton);
    return true;
}

void PanelKeys::releaseHeldKeys() {
    const std::vector<HeldKey> held = std::exchange(held_, {});
    for (const HeldKey& key : held) emit released(key.panel, LeftButton);
}

}  // namespace quadrelle
