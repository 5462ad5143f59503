#pragma once

#include <thread>

namespace quadrelle {

// Starts fontconfig on a thread of its own while the main thread connects to
// the display: reading its configuration and its lists of fonts is most of
// what the window's first text costs. The thread has the lowest priority
// there is and keeps off the main thread's core, so that neither the main
// thread nor the display server ever waits for it; should the main thread
// need fonts before it is done, fontconfig starts there as well, and the
// first to finish is kept.
class StartupWarmup {
public:
    // To be made first thing in main.
    StartupWarmup();
    // Waits for the thread, which is long done by the time the game closes.
    ~StartupWarmup();

    StartupWarmup(const StartupWarmup&) = delete;
    StartupWarmup& operator=(const StartupWarmup&) = delete;

private:
    std::thread thread_;
};

}  // namespace quadrelle
