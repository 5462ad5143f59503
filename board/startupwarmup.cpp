#include "board/startupwarmup.h"

#include <fontconfig/fontconfig.h>

#include <QBuffer>
#include <QFontDatabase>
#include <QImageReader>

namespace quadrelle {

StartupWarmup::StartupWarmup() : thread_([this] { run(); }) {}

StartupWarmup::~StartupWarmup() {
    finish();
}

void StartupWarmup::applicationStarted() {
    {
        const std::lock_guard lock(mutex_);
        if (stage_ == Stage::Starting) stage_ = Stage::Started;
    }
    stageChanged_.notify_one();
}

void StartupWarmup::finish() {
    {
        // A thread still waiting for the application leaves Qt alone.
        const std::lock_guard lock(mutex_);
        if (stage_ == Stage::Starting) stage_ = Stage::Finishing;
    }
    stageChanged_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void StartupWarmup::run() {
    // Reading the configuration is most of what fontconfig takes to start.
    FcInit();
    {
        std::unique_lock lock(mutex_);
        stageChanged_.wait(lock, [this] { return stage_ != Stage::Starting; });
        if (stage_ == Stage::Finishing) return;
    }
    // The status line's font is the first that the window looks for.
    QFontDatabase::families();
    // Asked for a PNG, Qt lets every image format plugin look at it before
    // its own reader does, loading each plugin on the way.
    QBuffer nothing;
    QImageReader(&nothing, "png").canRead();
}

}  // namespace quadrelle
