#include "board/startupwarmup.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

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
// fontconfig holds its locks only briefly while it starts, so a busy machine
// that starves the thread holds nothing up.
void runOnlyWhenIdle(std::thread& thread) {
    sched_param none{};
    none.sched_priority = 0;
    pthread_setschedparam(thread.native_handle(), SCHED_IDLE, &none);
}

}  // namespace

StartupWarmup::StartupWarmup()
    : thread_([done = done_] {
          FcInit();
          done->store(true);
      }) {
    keepOffThisCore(thread_);
    runOnlyWhenIdle(thread_);
}

StartupWarmup::~StartupWarmup() {
    if (done_->load()) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

}  // namespace quadrelle
