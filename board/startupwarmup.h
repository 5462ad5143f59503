#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace quadrelle {

// Readies, on a thread of its own, what the window's first frame needs from
// the system rather than from the window. While the main thread connects to
// the display, fontconfig reads its configuration and its lists of fonts; once
// the application exists, Qt's font database is filled in, and the image
// format plugins are loaded, which Qt looks through the first time it reads
// an image file, as the menu bar does for its icons. All of this is
// thread-safe: should the main thread get there first, it waits for the work
// inside fontconfig or Qt instead of doing it twice.
class StartupWarmup {
public:
    // To be made before the QApplication.
    StartupWarmup();
    ~StartupWarmup();

    StartupWarmup(const StartupWarmup&) = delete;
    StartupWarmup& operator=(const StartupWarmup&) = delete;

    // Lets the thread go on to Qt's part; the QApplication must exist.
    void applicationStarted();

    // Waits for the thread to end. Once the application has started, this
    // must come before the QApplication is destroyed.
    void finish();

private:
    enum class Stage { Starting, Started, Finishing };

    void run();

    std::mutex mutex_;
    std::condition_variable stageChanged_;
    Stage stage_ = Stage::Starting;
    std::thread thread_;  // last, so that it starts once the rest is ready
};

}  // namespace quadrelle
