// What CueSpeaker shares with its device thread, which runs the speaker's
// outputs (pulsedevice.cpp, sdldevice.cpp). They live in a module of their
// own, loaded by the device thread, so that the program starts without
// waiting for the many libraries they bring to be loaded.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace quadrelle {

struct SpeakerDevice {
    using Clock = std::chrono::steady_clock;

    // Resting: closed after a quiet spell, to open again at the next cue.
    enum class Phase { Closed, Open, Resting };

    // A cue asked for, and when.
    struct Request {
        std::string name;
        Clock::time_point asked;
    };

    // How often a device that failed, or was lost, is asked for again.
    static constexpr auto RetryInterval = std::chrono::seconds(2);
    // A second after the last cue began, once it has ended, the output is
    // closed: a silent stream would keep the sound server, and the sound
    // card, busy for nothing while the player thinks. It opens again, in a
    // few milliseconds, for the next cue.
    static constexpr auto QuietSpell = std::chrono::seconds(1);
    // How long the mixer must have had nothing to play before the output
    // closes: what it has sent to the server plays out first, or the close
    // would cut it off with a click.
    static constexpr auto PlayOut = std::chrono::milliseconds(200);
    // A cue that could not start within this long of the call no longer
    // goes with its light, and is left out.
    static constexpr auto StaleAfter = std::chrono::milliseconds(100);

    SpeakerDevice(std::vector<std::string> names, std::filesystem::path from)
        : preload(std::move(names)), folder(std::move(from)) {}

    std::mutex mutex;
    std::condition_variable wake;
    // Under the mutex: the cues asked for and not yet taken in hand, whether
    // the speaker is going, and whether the device thread is done.
    std::deque<Request> requests;
    // Whether the device thread may load its module and open the device;
    // the first cue asked for lets it too.
    bool begun = true;
    bool quit = false;
    bool finished = false;
    // Written by the device thread alone, under the mutex.
    std::atomic<Phase> phase{Phase::Closed};
    // The cues to read ahead once the device is open, and where they lie.
    const std::vector<std::string> preload;
    const std::filesystem::path folder;

    // Marks the device thread done, for the speaker that waits on it.
    void Finish() {
        const std::lock_guard lock(mutex);
        finished = true;
        wake.notify_all();
    }
};

// The device thread's work, from the module or linked in: serves `device`
// until it is told to quit, then calls Finish.
using RunSpeakerDevice = void (*)(SpeakerDevice* device);
inline constexpr const char* RunSpeakerDeviceSymbol = "QuadrelleRunSpeakerDevice";

}  // namespace quadrelle

// The module's one entry point, of type RunSpeakerDevice.
extern "C" void QuadrelleRunSpeakerDevice(quadrelle::SpeakerDevice* device);
