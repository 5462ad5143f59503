#pragma once

#include <QAbstractNativeEventFilter>
#include <QWindow>
#include <functional>

namespace quadrelle {

// Tells when another program has destroyed the game's window on X11, as a
// desktop's "force close" does: Qt would go on with no window, its sound
// stream open. Other platforms have no such event and never tell.
class WindowWatch final : public QAbstractNativeEventFilter {
public:
    // `destroyed` is called once `window` is gone; the watch must be
    // installed into the application by the caller.
    WindowWatch(WId window, std::function<void()> destroyed);

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    WId window_;
    std::function<void()> destroyed_;
};

}  // namespace quadrelle
