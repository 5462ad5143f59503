#pragma once

#include <atomic>
#include <memory>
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
    // Joins the thread, which is long done by the time the game closes; on a
    // machine so busy that it is not, the game does not wait for it.
    ~StartupWarmup();

    StartupWarmup(const StartupWarmup&) = delete;
    StartupWarmup& operator=(const StartupWarmup&) = delete;

private:
    std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(false);
    std::thread thread_;
};

}  // namespace quadrelle
