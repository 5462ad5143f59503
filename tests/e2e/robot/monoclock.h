// One clock for everything the robot sees and does: the screen samples, the
// clicks, the sound recording. Milliseconds on the monotonic clock.
#pragma once

#include <chrono>

namespace quadrelle::robot {

inline double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Sleeps until the monotonic clock reads `ms`, or not at all if it is past.
void sleepUntil(double ms);

inline void sleepFor(double ms) {
    sleepUntil(nowMs() + ms);
}

// Asks `ready` every few milliseconds until it says yes or timeoutMs have
// passed; says whether it did.
template <typename Ready>
bool waitFor(double timeoutMs, Ready ready) {
    const double deadline = nowMs() + timeoutMs;
    while (!ready()) {
        if (nowMs() > deadline) return false;
        sleepFor(5);
    }
    return true;
}

}  // namespace quadrelle::robot
