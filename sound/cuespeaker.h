// The game's sound: cue files played through the desktop's sound server,
// PulseAudio or PipeWire's pipewire-pulse, which both speak its protocol.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/host.h"
#include "sound/cuefile.h"
#include "sound/cutfade.h"

struct pa_context;
struct pa_server_info;
struct pa_stream;
struct pa_threaded_mainloop;

namespace quadrelle {

namespace testing {
class SpeakerProbe;
}

// Plays cue files by name, each cutting off the one before: a new cue starts
// within a few milliseconds of the call, and the one that sounds plays out
// what the sound server holds of it (Queued) and fades out (CutFadeFrames),
// so that the cut is not heard as a click. Each file is read once: those
// named to read ahead as soon as the output opens, the others when first
// asked for; one that cannot be a cue (readCueFile) is passed over in
// silence.
//
// Each cue plays on a stream of its own, and nothing the server was given is
// ever written over: a cue starts where the server takes it up, so a machine
// that stalls the game's sound makes a cue start later, never cuts into it.
//
// playCue never waits on the sound server, on a file or on the mixer: the
// sound server's client thread does all the work. Where no server answers,
// or it goes away, the game plays on in silence, and a cue asks for the
// server again, at most once every RetryInterval. Once a cue has played out,
// its stream rests (corked): a game waiting for its player costs no wake-ups.
class CueSpeaker final : public Speaker {
public:
    // The streams' name and icon as the desktop's volume mixer shows them.
    static constexpr const char* AppName = "Quadrelle";
    static constexpr const char* IconName = "io.github.quadrelle.Quadrelle";
    // Soon enough that the sound comes back within a turn of the server's
    // return, seldom enough that a desktop without one costs nothing.
    static constexpr auto RetryInterval = std::chrono::seconds(2);
    // A cue that could not start within this long of the call no longer goes
    // with its light, and is left out.
    static constexpr auto StaleAfter = std::chrono::milliseconds(100);
    // What the server holds of each playing stream, more than a busy machine
    // may keep the game's sound thread from refilling it. A cue cut off
    // sounds on for this long under the next, then fades.
    static constexpr auto Queued = std::chrono::milliseconds(60);

    // Reads the cue files named in `preload` ahead; every cue is read from
    // `folder`, by default the current directory as it is now.
    explicit CueSpeaker(std::vector<std::string> preload = {}, std::filesystem::path folder = {});
    ~CueSpeaker() override;
    CueSpeaker(const CueSpeaker&) = delete;
    CueSpeaker& operator=(const CueSpeaker&) = delete;

    void playCue(const std::string& name) override;

private:
    friend class testing::SpeakerProbe;
    using Clock = std::chrono::steady_clock;
    struct Request {
        std::string name;
        Clock::time_point asked;
    };
    // A stream and the cue it plays: `next` is the cue's frame the stream
    // takes next (below 0 while it takes the silence ahead of the cue), and
    // once the cue is cut off it fades from `fadeFrom`. Without a cue it
    // rests, holding nothing.
    struct Voice {
        CueSpeaker* speaker = nullptr;
        pa_stream* stream = nullptr;
        bool ready = false;
        const CueSamples* cue = nullptr;
        std::int64_t next = 0;
        std::int64_t fadeFrom = Uncut;
        std::uint64_t rests = 0;
    };

    // All of these run on the sound server's client thread, or with it stopped.
    static void onContext(pa_context* context, void* self);
    static void onServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void onStream(pa_stream* stream, void* voice);
    static void onWrite(pa_stream* stream, std::size_t bytes, void* voice);
    void serve();
    void connect(Clock::time_point now);
    void openStream(Voice& voice);
    void drop();
    const CueSamples* cue(const std::string& name);
    bool startCue(const CueSamples* cue);
    void write(Voice& voice, std::size_t frames);

    const std::vector<std::string> preload_;
    std::filesystem::path folder_;
    // Written by playCue to wake the client thread.
    int wake_ = -1;
    pa_threaded_mainloop* mainloop_ = nullptr;

    std::mutex requestsMutex_;
    std::deque<Request> requests_;  // under requestsMutex_

    // What the tests read (SpeakerProbe): the streams are open and the cues
    // to read ahead are read; how many streams play; how often the server
    // found a playing stream run dry, over every stream opened so far.
    std::atomic<bool> ready_{false};
    std::atomic<int> playing_{0};
    std::atomic<int> underflows_{0};
    // Run on the client thread as a cue is taken to cut off one that sounds,
    // before anything of the cut is written.
    std::function<void()> beforeCut_;

    // The client thread's.
    pa_context* context_ = nullptr;
    std::optional<Clock::time_point> lastAttempt_;
    std::deque<Request> waiting_;
    std::unordered_map<std::string, std::unique_ptr<const CueSamples>> cues_;
    // Whether the server is PulseAudio, which may skip a little of a stream
    // as it starts it (Lead).
    bool pulseAudio_ = false;
    // A cue sounds on, fading, while the next starts, and the one before may
    // still be resting its stream: three streams always leave one free for a
    // cue, however fast a player presses.
    std::array<Voice, 3> voices_;
    std::uint64_t rests_ = 0;
    CueSamples out_;
};

}  // namespace quadrelle
