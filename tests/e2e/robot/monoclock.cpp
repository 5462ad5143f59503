#include "monoclock.h"

#include <ctime>

namespace quadrelle::robot {

void sleepUntil(double ms) {
    if (ms <= nowMs()) return;
    timespec at{};
    at.tv_sec = static_cast<time_t>(ms / 1000);
    at.tv_nsec = static_cast<long>((ms - static_cast<double>(at.tv_sec) * 1000) * 1e6);
    // Interrupted by a signal, it sleeps on to the same moment.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
}

}  // namespace quadrelle::robot
