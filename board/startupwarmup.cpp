#include "board/startupwarmup.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>
#include <QApplication>
#include <QFont>

namespace quadrelle {

namespace {

// A new thread is queued on the core of the thread that starts it, and the
// scheduler takes some milliseconds to move one of the two; until then they
// take turns, and the window waits. With a single core there is nowhere else
// to go.
void keepOffThisCore(std::thread& thread) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return;
    const int here = sched_getcpu();
    if (here < 0 || here >= CPU_SETSIZE) return;
    CPU_CLR(here, &cores);
    if (CPU_COUNT(&cores) == 0) return;
    pthread_setaffinity_np(thread.native_handle(), sizeof cores, &cores);
}

// At normal priority, the display server or the main thread, woken on the
// core where the warm-up runs, can wait there for the rest of its time
// slice: a reply from the display that takes 0.1 ms took up to 2 ms. Any
// other thread now goes first. The thread touches nothing of Qt's, and
// fontconfig holds its locks only for moments, so a busy machine that
// starves the thread holds nothing up.
void runOnlyWhenIdle(std::thread& thread) {
    sched_param none{};
    none.sched_priority = 0;
    pthread_setschedparam(thread.native_handle(), SCHED_IDLE, &none);
}

// What Qt asks fontconfig when it has no family by the name it was given:
// the best match for the name, upright, after the configuration's
// substitutions. Qt then takes the first family it has of the list it gets
// back, which is this one.
std::string bestInstalledFamily(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string found;
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
        found = reinterpret_cast<const char*>(name);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

StartupWarmup::StartupWarmup(std::vector<std::string> families) {
    shared_->asked = std::move(families);
    thread_ = std::thread([shared = shared_] {
        FcInit();
        for (const std::string& family : shared->asked) {
            shared->found.push_back(bestInstalledFamily(family));
        }
        shared->done.store(true, std::memory_order_release);
    });
    keepOffThisCore(thread_);
    runOnlyWhenIdle(thread_);
}

StartupWarmup::~StartupWarmup() {
    if (shared_->done.load(std::memory_order_acquire)) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

std::string StartupWarmup::installedFamily(const std::string& family) const {
    if (!shared_->done.load(std::memory_order_acquire)) return {};
    for (std::size_t i = 0; i < shared_->asked.size(); ++i) {
        if (shared_->asked[i] == family) return shared_->found[i];
    }
    return {};
}

void nameInstalledDefaultFamily(const StartupWarmup& warmup) {
    QFont font = QApplication::font();
    if (font.families() != QStringList{DefaultSansFamily}) return;
    const QString family = QString::fromStdString(warmup.installedFamily(DefaultSansFamily));
    if (family.isEmpty() || family == DefaultSansFamily) return;
    font.setFamilies({family});
    QApplication::setFont(font);
}

}  // namespace quadrelle
