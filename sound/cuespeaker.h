// The game's sound output: cue files played through the desktop's sound
// server, or SDL2_mixer where there is none.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/host.h"

namespace quadrelle {

struct SpeakerDevice;

// Plays cue files by name from the current directory, one at a time: a new cue
// starts at once and the one that sounds fades out within a few milliseconds,
// so that the cut is not heard as a click. Each file is read once, and only
// if it can be a cue (ReadCueFile); one that cannot be played is passed over
// in silence from then on.
//
// A thread of its own does all the work: it opens the output device, reads
// and decodes the cues and plays them, so that neither start-up nor a call to
// playCue ever waits on the mixer or on the sound server, which can be slow,
// absent or hung. playCue only hands the name over. Where a PulseAudio
// server (or PipeWire's stand-in for one) answers, the cues go to it
// directly, written over what it holds queued so that each is heard within
// a few milliseconds; elsewhere, or where the player chose one of SDL's
// drivers with SDL_AUDIODRIVER, SDL2_mixer plays them. The thread reads the cue
// files it was given to read ahead as soon as the device opens; a name it was
// not given is read when it is first asked for. Until the device is open and
// those files are read, cues are not heard. A second after the last cue
// the device is closed, so that a game waiting for its player costs nothing,
// and it opens again for the next cue. If the server goes away the game plays
// on silently, and a later cue (at most one every two seconds) has the device
// asked for again, so sound comes back with the server.
//
// The thread loads the outputs, and the many libraries they bring, from a
// module beside the program (ModuleName), so the window does not wait for
// them; without that module the game is silent.
//
// Through SDL, whose audio belongs to the whole process, a second CueSpeaker
// made while the first lives stays silent until it is gone.
class CueSpeaker final : public Speaker {
public:
    // The stream's name and icon as the desktop's volume mixer shows them.
    static constexpr const char* AppName = "Quadrelle";
    static constexpr const char* IconName = "io.github.quadrelle.Quadrelle";
    // The module that holds the outputs, beside the program.
    static constexpr const char* ModuleName = "quadrelle-sound.so";

    // When the speaker's thread starts: at once, or at Begin (or at the first
    // cue, if that comes sooner). A game starts it once its window is on the
    // screen, so that neither the thread nor loading the sound module holds
    // up the first frame.
    enum class Start { Now, AtBegin };

    // Reads the cue files named in `preload` ahead, from `folder` (by default
    // the current directory as it is now); playCue(name) of one of them plays
    // what was read then.
    explicit CueSpeaker(std::vector<std::string> preload = {}, std::filesystem::path folder = {},
                        Start start = Start::Now);
    ~CueSpeaker() override;
    CueSpeaker(const CueSpeaker&) = delete;
    CueSpeaker& operator=(const CueSpeaker&) = delete;

    void playCue(const std::string& name) override;

    // Names the stream's icon for SDL's outputs too: SDL has no hint for it,
    // so the sound servers' client libraries read it from the environment.
    // What the player has set there is kept. Call it first thing in main:
    // the environment may change only while the program has a single thread,
    // since a thread reading it while it grows can read freed memory.
    static void NameTheIcon();

    // Lets a speaker made to start AtBegin start; does nothing otherwise.
    void Begin();

    // True while an output device is open and the files to read ahead are
    // read, so that cues can be heard at once; not while the device rests.
    bool HasDevice() const;

private:
    void StartThread();

    // Shared with the device thread, which may outlive this object when the
    // sound server hangs as the game closes.
    std::shared_ptr<SpeakerDevice> device_;
    std::thread thread_;
};

}  // namespace quadrelle
