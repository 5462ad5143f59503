#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>

#include "game/host.h"

namespace quadrelle {

// A game timer: 0 stops it, any other value restarts the count. It runs on
// the kernel's monotonic clock to the microsecond; Qt's own timers wait in
// whole milliseconds, rounded up, so each 500 ms light would last up to a
// millisecond longer. Where the kernel gives no timer, it falls back on them.
class IntervalTimer final : public QObject, public Timer {
    Q_OBJECT

public:
    explicit IntervalTimer(std::function<void()> onTick, QObject* parent = nullptr);
    ~IntervalTimer() override;

    int interval() const override { return interval_; }
    void setInterval(int milliseconds) override;

private:
    void tick();

    std::function<void()> onTick_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QTimer> fallback_;
    int interval_ = 0;
};

}  // namespace quadrelle
