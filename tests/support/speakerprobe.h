// What the tests and benchmarks read of a CueSpeaker beyond playCue, and the
// stall they make it take on purpose.
#pragma once

#include <pulse/thread-mainloop.h>

#include <chrono>
#include <thread>

#include "sound/cuespeaker.h"

namespace quadrelle::testing {

class SpeakerProbe {
public:
    // The output is open and the cues to read ahead are read, so that a cue
    // is heard at once, resting or not.
    static bool hasDevice(const CueSpeaker& speaker) {
        return speaker.ready_.load(std::memory_order_acquire);
    }
    // The output is open and all its streams rest.
    static bool resting(const CueSpeaker& speaker) {
        return hasDevice(speaker) && speaker.playing_.load(std::memory_order_acquire) == 0;
    }
    // How often the server found a playing stream run dry, over every
    // stream opened so far: each time, the sink played silence where the
    // stream was due, a gap if a cue was sounding.
    static int underflows(const CueSpeaker& speaker) {
        return speaker.underflows_.load(std::memory_order_acquire);
    }
    // From now on the speaker's client thread stands still for `stall` at
    // the worst moment of a cut: as it takes the new cue, before it writes
    // anything of the cut, while the cue that sounds plays on.
    static void stallBeforeEachCut(CueSpeaker& speaker, std::chrono::microseconds stall) {
        pa_threaded_mainloop_lock(speaker.mainloop_);
        speaker.beforeCut_ = [stall] { std::this_thread::sleep_for(stall); };
        pa_threaded_mainloop_unlock(speaker.mainloop_);
    }
};

}  // namespace quadrelle::testing
