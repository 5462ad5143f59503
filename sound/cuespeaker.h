// The game's sound: cue files played through the desktop's sound server,
// PulseAudio or PipeWire's pipewire-pulse, which both speak its protocol.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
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
#include "sound/cuevoice.h"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace quadrelle {

namespace testing {
class SpeakerProbe;
}

// Plays cue files by name, one at a time: a new cue cuts off the one that
// sounds, which fades out rather than click. Each file is read once: those
// named to read ahead as soon as the output opens, the others when first
// asked for; one that cannot be a cue (readCueFile) is passed over in silence.
//
// Each cue has a stream of its own, the streams taking turns, and no sound
// the server was given is ever written over. A new cue goes to a stream that
// holds only silence, from where the server reads it when the write arrives;
// the cue it cuts off plays out what its stream holds (Queued) and then its
// fade, written after it. So a stall of the machine delays a cue's start, but
// cannot clip a cue, click at a cut or leave a gap, unless it outlasts the
// queue. A QuietSpell after the last cue, once all is silence, the streams
// rest (corked): a game waiting for its player costs no wake-ups, and the
// next cue starts them again at once.
//
// playCue never waits on the sound server, on a file or on the mixer: the
// sound server's client thread does all the work. Where no server answers,
// or it goes away, the game plays on in silence, and a cue asks for the
// server again, at most once every RetryInterval.
class CueSpeaker final : public Speaker {
public:
    // The streams' name and icon as the desktop's volume mixer shows them.
    static constexpr const char* AppName = "Quadrelle";
    static constexpr const char* IconName = "io.github.quadrelle.Quadrelle";
    static constexpr auto RetryInterval = std::chrono::seconds(2);
    static constexpr auto QuietSpell = std::chrono::seconds(1);
    // What the server holds of a sounding cue: the longest stall of the
    // game's sound thread that leaves no gap (less a Refill), and how long a
    // cut-off cue sounds on under the next one before it fades. A player
    // hears the next cue start at once, and no overlap this short as one.
    static constexpr auto Queued = std::chrono::milliseconds(60);
    // A cue that could not start within this long of the call no longer goes
    // with its light, and is left out.
    static constexpr auto StaleAfter = std::chrono::milliseconds(100);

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
    // A stream and the cue it plays.
    struct Channel {
        pa_stream* stream = nullptr;
        bool ready = false;
        CueVoice voice;
        // The server has not found it empty since it was last written.
        bool holding = false;
    };

    // All of these run on the sound server's client thread, or with it stopped.
    void serve();
    void connect(Clock::time_point now);
    void openStreams();
    void drop();
    const CueSamples* cue(const std::string& name);
    void startCue(const CueSamples* cue);
    void startWaiting();
    void write(Channel& channel, std::size_t bytes);
    void cork(bool corked);
    void restIfQuiet();
    Channel* channelOf(pa_stream* stream);

    const std::vector<std::string> preload_;
    std::filesystem::path folder_;
    // Written by playCue to wake the client thread.
    int wake_ = -1;
    pa_threaded_mainloop* mainloop_ = nullptr;

    std::mutex requestsMutex_;
    std::deque<Request> requests_;  // under requestsMutex_

    // What the tests read (SpeakerProbe): the output is open and the cues to
    // read ahead are read; every stream rests; how often a stream ran dry
    // while its cue still sounded, a gap in it.
    std::atomic<bool> ready_{false};
    std::atomic<bool> resting_{true};
    std::atomic<int> underflows_{0};
    // Run on the client thread just before a cut is written.
    std::function<void()> beforeCut_;

    // The client thread's.
    pa_context* context_ = nullptr;
    std::array<Channel, 3> channels_;
    Channel* sounding_ = nullptr;
    // The cue that waits for a stream that holds only silence.
    const CueSamples* waiting_ = nullptr;
    // The most any stream may hold, as the server granted it.
    std::size_t heldFrames_ = 0;
    bool corked_ = true;
    Clock::time_point lastCue_;
    std::optional<Clock::time_point> lastAttempt_;
    std::deque<Request> asked_;
    std::unordered_map<std::string, std::unique_ptr<const CueSamples>> cues_;
};

}  // namespace quadrelle
