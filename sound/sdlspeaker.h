// The game's sound output: cue files played through SDL2_mixer.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "game/host.h"

namespace quadrelle {

// Plays cue files by name from the current directory, one at a time: a new cue
// cuts off the one that sounds. Each file is read once; one that cannot be
// played is passed over in silence from then on.
//
// The output device is opened by a thread of its own, so that neither start-up
// nor a call to PlayWave ever waits on the sound server, which can be slow,
// absent or hung. Until the device is open, cues are not heard. If the server
// goes away the game plays on silently, and a later PlayWave (at most one every
// two seconds) asks for the device again, so sound comes back with the server.
//
// Call PlayWave from one thread. SDL's audio belongs to the whole process: a
// second SdlSpeaker made while the first lives stays silent until it is gone.
class SdlSpeaker final : public Speaker {
public:
    // The stream's name and icon as the desktop's volume mixer shows them.
    static constexpr const char* AppName = "Quadrelle";
    static constexpr const char* IconName = "io.github.quadrelle.Quadrelle";

    SdlSpeaker();
    ~SdlSpeaker() override;
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    void PlayWave(const std::string& name) override;

    // True while an output device is open, so that cues can be heard.
    bool HasDevice() const;

private:
    struct Device;

    void AskForDevice();

    // Shared with the device thread, which may outlive this object when the
    // sound server hangs as the game closes.
    std::shared_ptr<Device> device_;
    std::chrono::steady_clock::time_point lastAsked_;
    std::thread thread_;
};

}  // namespace quadrelle
