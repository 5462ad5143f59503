// The game's sound output: cue files played through SDL2_mixer.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/host.h"

namespace quadrelle {

// Plays cue files by name from the current directory, one at a time: a new cue
// starts at once and the one that sounds fades out within a few milliseconds,
// so that the cut is not heard as a click. Each file is read once, and only
// if it can be a cue (ReadCueFile); one that cannot be played is passed over
// in silence from then on.
//
// The output device is opened by a thread of its own, so that neither start-up
// nor a call to PlayWave ever waits on the sound server, which can be slow,
// absent or hung. The same thread then reads the cue files it was given to
// read ahead, so that playing them costs PlayWave no reading and no decoding;
// a name it was not given is read by the first PlayWave that asks for it.
// Until the device is open and those files are read, cues are not heard. If
// the server goes away the game plays on silently, and a later PlayWave (at
// most one every two seconds) asks for the device again, so sound comes back
// with the server.
//
// Call PlayWave from one thread. SDL's audio belongs to the whole process: a
// second SdlSpeaker made while the first lives stays silent until it is gone.
class SdlSpeaker final : public Speaker {
public:
    // The stream's name and icon as the desktop's volume mixer shows them.
    static constexpr const char* AppName = "Quadrelle";
    static constexpr const char* IconName = "io.github.quadrelle.Quadrelle";

    // Reads the cue files named in `preload` ahead, from `folder` (by default
    // the current directory as it is now); PlayWave(name) of one of them plays
    // what was read then.
    explicit SdlSpeaker(std::vector<std::string> preload = {}, std::filesystem::path folder = {});
    ~SdlSpeaker() override;
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    void PlayWave(const std::string& name) override;

    // True while an output device is open and the files to read ahead are
    // read, so that cues can be heard.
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
