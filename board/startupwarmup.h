#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quadrelle {

// Starts fontconfig on a thread of its own while the main thread connects to
// the display, and finds there the installed families that stand for the
// families the window asks for by names that may not be installed. Reading
// fontconfig's configuration and its lists of fonts, and searching them, is
// most of what the window's first text costs. The thread has the lowest
// priority there is and keeps off the main thread's core, so that neither
// the main thread nor the display server ever waits for it; should the main
// thread need fonts before it is done, fontconfig starts there as well, and
// the first to finish is kept.
class StartupWarmup {
public:
    // To be made first thing in main, with the families to find.
    explicit StartupWarmup(std::vector<std::string> families);
    // Joins the thread, which is long done by the time the game closes; on a
    // machine so busy that it is not, the game does not wait for it.
    ~StartupWarmup();

    StartupWarmup(const StartupWarmup&) = delete;
    StartupWarmup& operator=(const StartupWarmup&) = delete;

    // The installed family that fontconfig gives for one of the families, the
    // one Qt would come to by itself: empty while the thread is still at work,
    // and for a family it was not given. Never waits.
    std::string installedFamily(const std::string& family) const;

private:
    struct Shared {
        std::vector<std::string> asked;
        std::vector<std::string> found;
        std::atomic<bool> done{false};
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::thread thread_;
};

// Qt's own name for fontconfig's default sans-serif family: the
// application's font when the desktop names none of its own.
inline constexpr const char* DefaultSansFamily = "Sans Serif";

// When the application's font is that default and the warm-up has found the
// installed family for it, names that family in the application's font
// instead: the same font, found without Qt's search on the main thread.
void nameInstalledDefaultFamily(const StartupWarmup& warmup);

}  // namespace quadrelle
