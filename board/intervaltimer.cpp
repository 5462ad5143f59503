#include "board/intervaltimer.h"

#include <algorithm>

namespace quadrelle {

IntervalTimer::IntervalTimer(std::function<void()> onTick, QObject* parent)
    : QObject(parent), onTick_(std::move(onTick)) {
    // A coarse timer may be late by a twentieth of its interval: too much for
    // a 500 ms light.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &IntervalTimer::tick);
}

void IntervalTimer::setInterval(int milliseconds) {
    interval_ = std::max(milliseconds, 0);
    if (interval_ == 0) {
        timer_.stop();
    } else {
        timer_.start(interval_);
    }
}

void IntervalTimer::tick() {
    // A tick that was already on its way when the timer was stopped is dropped.
    if (interval_ != 0) onTick_();
}

}  // namespace quadrelle
