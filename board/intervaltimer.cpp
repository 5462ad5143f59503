#include "board/intervaltimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace quadrelle {

IntervalTimer::IntervalTimer(std::function<void()> onTick, QObject* parent)
    : QObject(parent),
      onTick_(std::move(onTick)),
      fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    // Without a kernel timer, the fallback is made when first set.
    if (fd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &IntervalTimer::tick);
}

IntervalTimer::~IntervalTimer() {
    notifier_.reset();
    if (fd_ >= 0) close(fd_);
}

void IntervalTimer::setInterval(int milliseconds) {
    interval_ = std::max(milliseconds, 0);
    if (fd_ < 0) {
        // No kernel timer to be had, as when the process is out of file
        // descriptors: Qt's precise timer keeps the game going, to within a
        // millisecond.
        if (!fallback_) {
            fallback_ = std::make_unique<QTimer>();
            fallback_->setTimerType(Qt::PreciseTimer);
            connect(fallback_.get(), &QTimer::timeout, this, [this] { onTick_(); });
        }
        if (interval_ == 0) {
            fallback_->stop();
        } else {
            fallback_->start(interval_);
        }
        return;
    }
    // Setting the time, to zero or not, also forgets every expiry not yet read.
    const timespec every{interval_ / 1000, static_cast<long>(interval_ % 1000) * 1'000'000};
    const itimerspec setting{every, every};
    timerfd_settime(fd_, 0, &setting, nullptr);
}

void IntervalTimer::tick() {
    // Nothing to read when the timer was stopped or set afresh since it fell
    // due: that tick is dropped. Ticks missed while the game was busy come as one.
    std::uint64_t expiries = 0;
    if (read(fd_, &expiries, sizeof expiries) != sizeof expiries) return;
    if (interval_ != 0) onTick_();
}

}  // namespace quadrelle
