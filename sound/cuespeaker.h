// The game's sound: cue files played through the desktop's sound server,
// PulseAudio or PipeWire's pipewire-pulse, which both speak its protocol.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/host.h"
#include "sound/cuefile.h"

struct pa_context;
struct pa_server_info;
struct pa_stream;
struct pa_threaded_mainloop;

namespace quadrelle {

namespace testing {
class SpeakerProbe;
}

// Plays cue files by name, one at a time: a new cue starts within a few
// milliseconds of the call, and the one that sounds fades out (CutFadeFrames)
// so that the cut is not heard as a click. Each file is read once: those
// named to read ahead as soon as the output opens, the others when first
// asked for; one that cannot be a cue (readCueFile) is passed over in silence.
//
// playCue never waits on the sound server, on a file or on the mixer: the
// sound server's client thread does all the work. Where no server answers,
// or it goes away, the game plays on in silence, and a cue asks for the
// server again, at most once every RetryInterval. A QuietSpell after the last
// cue, once it has played out, the stream rests (corked): a game waiting for
// its player costs no wake-ups, and the next cue starts it again at once.
class CueSpeaker final : public Speaker {
public:
    // The stream's name and icon as the desktop's volume mixer shows them.
    static constexpr const char* AppName = "Quadrelle";
    static constexpr const char* IconName = "io.github.quadrelle.Quadrelle";
    static constexpr auto RetryInterval = std::chrono::seconds(2);
    static constexpr auto QuietSpell = std::chrono::seconds(1);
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
    // A cue in the stream from frame `start`; once cut off, it fades out
    // from frame `fadeFrom`.
    struct Voice {
        static constexpr std::int64_t Uncut = std::numeric_limits<std::int64_t>::max();
        const CueSamples* cue = nullptr;
        std::int64_t start = 0;
        std::int64_t fadeFrom = Uncut;
        std::int64_t end() const;
    };

    // All of these run on the sound server's client thread, or with it stopped.
    static void onContext(pa_context* context, void* self);
    static void onServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void onStream(pa_stream* stream, void* self);
    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void onTiming(pa_stream* stream, int success, void* self);
    void serve();
    void connect(Clock::time_point now);
    void openStream();
    void drop();
    const CueSamples* cue(const std::string& name);
    void startCue(const CueSamples* cue, Clock::time_point asked);
    void start(const CueSamples* cue, std::int64_t at);
    void write(std::int64_t from, std::size_t frames, bool absolute);
    void restIfQuiet();

    const std::vector<std::string> preload_;
    std::filesystem::path folder_;
    // Written by playCue to wake the client thread.
    int wake_ = -1;
    pa_threaded_mainloop* mainloop_ = nullptr;

    std::mutex requestsMutex_;
    std::deque<Request> requests_;  // under requestsMutex_

    // What the tests read (SpeakerProbe): the stream is open and the cues to
    // read ahead are read; it rests; how often the server found the playing
    // stream run dry, over every stream opened so far.
    std::atomic<bool> ready_{false};
    std::atomic<bool> corked_{true};
    std::atomic<int> underflows_{0};
    // Run on the client thread between the server's word on where it plays
    // and the write of a cut there.
    std::function<void()> beforeCut_;

    // The client thread's.
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::optional<Clock::time_point> lastAttempt_;
    std::deque<Request> waiting_;
    std::unordered_map<std::string, std::unique_ptr<const CueSamples>> cues_;
    // The cue that waits for the server's word on where it plays.
    const CueSamples* starting_ = nullptr;
    Clock::time_point startingAsked_;
    Clock::time_point lastCue_;
    // The frame of the stream that the next write of sound begins at.
    std::int64_t written_ = 0;
    // Whether the server is PipeWire's pipewire-pulse, which takes and
    // resumes the stream otherwise than PulseAudio (onTiming).
    bool pipeWire_ = false;
    Voice current_;
    Voice fading_;
    std::vector<std::int32_t> mix_;
    CueSamples out_;
};

}  // namespace quadrelle
