#include "sound/cuespeaker.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "sound/speakerdevice.h"

// Linked in where the outputs are built into the program itself, as in the
// tests; otherwise the device thread loads it from the module.
extern "C" __attribute__((weak)) void QuadrelleRunSpeakerDevice(quadrelle::SpeakerDevice*);

namespace quadrelle {

namespace {

using Clock = SpeakerDevice::Clock;

// How long closing the game waits for the sound server to let go.
constexpr auto CloseWait = std::chrono::seconds(1);
// The cues a held-up device thread keeps for when it can play them.
constexpr std::size_t MaxWaiting = 4;

// The module lies beside the program, wherever it was started from: never
// looked for on a search path or in the current directory, whose contents
// the game does not choose. Loaded once and kept for the life of the
// process, since a thread held up by a hung server may still be in it.
RunSpeakerDevice LoadDevice() {
    if (&QuadrelleRunSpeakerDevice != nullptr) return &QuadrelleRunSpeakerDevice;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return nullptr;
    const std::filesystem::path module = program.parent_path() / CueSpeaker::ModuleName;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    return reinterpret_cast<RunSpeakerDevice>(dlsym(handle, RunSpeakerDeviceSymbol));
}

}  // namespace

CueSpeaker::CueSpeaker(std::vector<std::string> preload, std::filesystem::path folder,
                       Start start) {
    if (folder.empty()) {
        std::error_code error;
        folder = std::filesystem::current_path(error);
        if (error) folder = ".";
    }
    device_ = std::make_shared<SpeakerDevice>(std::move(preload), std::move(folder));
    device_->begun = start == Start::Now;
    if (start == Start::Now) StartThread();
}

void CueSpeaker::NameTheIcon() {
    setenv("PULSE_PROP_application.icon_name", IconName, 0);
    const std::string pipeWireProps =
        std::string("{ application.icon-name = \"") + IconName + "\" }";
    setenv("PIPEWIRE_PROPS", pipeWireProps.c_str(), 0);
}

// Made only when the speaker starts, so that a game that starts it at Begin
// spends nothing on it before its first frame.
void CueSpeaker::StartThread() {
    if (thread_.joinable()) return;
    thread_ = std::thread([device = device_] {
        bool quit = false;
        {
            std::unique_lock lock(device->mutex);
            device->wake.wait(
                lock, [&] { return device->begun || device->quit || !device->requests.empty(); });
            quit = device->quit;
        }
        // Without its module the game plays on in silence.
        const RunSpeakerDevice run = quit ? nullptr : LoadDevice();
        if (run) {
            run(device.get());
        } else {
            device->Finish();
        }
    });
}

CueSpeaker::~CueSpeaker() {
    if (!thread_.joinable()) return;
    std::unique_lock lock(device_->mutex);
    device_->quit = true;
    device_->wake.notify_all();
    // A hung sound server can hold the device thread for ever; the game
    // closes all the same and leaves the thread to the end of the process.
    const bool finished =
        device_->wake.wait_for(lock, CloseWait, [this] { return device_->finished; });
    lock.unlock();
    if (finished) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

// Only hands the cue over: the mixer takes it as it fills its next buffer,
// and while the device is closed, the device thread wakes to open it. A
// call never waits on the mixer, on the sound server or on a file. Before a
// speaker made to start at Begin has begun, the first cue makes its thread.
void CueSpeaker::playCue(const std::string& name) {
    if (name.empty()) return;
    bool wake = false;
    {
        const std::lock_guard lock(device_->mutex);
        if (device_->finished) return;
        // A device held up by a hung server keeps only the latest few.
        if (device_->requests.size() >= MaxWaiting) device_->requests.pop_front();
        device_->requests.push_back({name, Clock::now()});
        wake = device_->phase != SpeakerDevice::Phase::Open;
    }
    StartThread();
    if (wake) device_->wake.notify_all();
}

void CueSpeaker::Begin() {
    {
        const std::lock_guard lock(device_->mutex);
        device_->begun = true;
    }
    StartThread();
    device_->wake.notify_all();
}

bool CueSpeaker::HasDevice() const {
    return device_->phase.load(std::memory_order_acquire) == SpeakerDevice::Phase::Open;
}

}  // namespace quadrelle
