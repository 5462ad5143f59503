// The speaker's output straight to the sound server (see pulsedevice.h).
//
// The server holds some 50 ms of the game's sound queued, so that a thread of
// ours held up on a busy machine leaves no gap, while it plays with only a
// few milliseconds of latency of its own. A cue does not wait behind that
// queue: the mixer asks the server how far it has taken the stream, and
// writes the cue over what is queued from there on, a millisecond ahead.
#include "sound/pulsedevice.h"

#include <SDL.h>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sound/cuedecode.h"
#include "sound/cuespeaker.h"
#include "sound/cutfade.h"
#include "sound/devicethread.h"
#include "sound/speakerdevice.h"

namespace quadrelle {

namespace {

using Samples = CueSamples;

constexpr int Rate = CueRate;
constexpr std::size_t FrameBytes = sizeof(std::int16_t);
constexpr pa_sample_spec Format{PA_SAMPLE_S16NE, Rate, 1};

constexpr std::uint32_t Bytes(std::chrono::microseconds time) {
    return static_cast<std::uint32_t>(time.count() * Rate / 1000000) * FrameBytes;
}
// What the server holds of ours, and how much of it must have played before
// it asks for more: also the latency that the server plays with, since the
// stream asks to be refilled early.
constexpr auto Queued = std::chrono::milliseconds(50);
constexpr auto Refill = std::chrono::milliseconds(5);
// How often the mixer looks for cues asked for while the stream is open. A
// cue waits for the next look: playCue wakes no thread, since a woken
// thread can take the game's own core from it.
constexpr pa_usec_t LookEvery = 2 * PA_USEC_PER_MSEC;
// How far ahead of where the server has taken the stream a cue is written:
// room for the write to reach it.
constexpr std::int64_t LeadFrames = Rate / 1000;

// A cue in the stream: it starts at frame `start` of the stream and, once
// cut off, fades out from frame `fadeFrom`.
struct Voice {
    const Samples* cue = nullptr;
    std::int64_t start = 0;
    static constexpr std::int64_t Uncut = std::numeric_limits<std::int64_t>::max();
    std::int64_t fadeFrom = Uncut;

    std::int64_t End() const {
        if (cue == nullptr) return start;
        const std::int64_t whole = start + static_cast<std::int64_t>(cue->size());
        return fadeFrom == Uncut ? whole : std::min(whole, fadeFrom + CutFadeFrames);
    }
};

// Adds `voice`'s frames from `first` on into `mix`.
void MixIn(const Voice& voice, std::int64_t first, std::span<std::int32_t> mix) {
    const std::int64_t from = std::max(first, voice.start);
    const std::int64_t to = std::min(first + static_cast<std::int64_t>(mix.size()), voice.End());
    if (voice.cue == nullptr || from >= to) return;
    const auto count = static_cast<std::size_t>(to - from);
    const auto* samples = voice.cue->data() + (from - voice.start);
    std::int32_t* into = mix.data() + (from - first);
    if (to <= voice.fadeFrom) {
        for (std::size_t i = 0; i < count; ++i) into[i] += samples[i];
        return;
    }
    // The mixer fades only from the cut on.
    Samples faded(samples, samples + count);
    int done = static_cast<int>(from - voice.fadeFrom);
    FadeOut(faded, 1, done);
    for (std::size_t i = 0; i < count; ++i) into[i] += faded[i];
}

// Holds the mainloop's lock for the scope: its thread runs none of its
// callbacks meanwhile.
class MainloopLock {
public:
    explicit MainloopLock(pa_threaded_mainloop* mainloop) : mainloop_(mainloop) {
        pa_threaded_mainloop_lock(mainloop_);
    }
    ~MainloopLock() { pa_threaded_mainloop_unlock(mainloop_); }
    MainloopLock(const MainloopLock&) = delete;
    MainloopLock& operator=(const MainloopLock&) = delete;

private:
    pa_threaded_mainloop* mainloop_;
};

// The speaker's output over the sound server. Two threads share the work.
// The device thread connects, opens and closes the stream and reads the cue
// files. The server's own client thread (the mainloop) looks for cues every
// LookEvery while the stream is open, starts them and writes the sound as
// the server asks for it. The mainloop's lock guards the stream and what it
// plays; the shared mutex, always taken after it, the rest.
class PulseDevice final : public DeviceThread<std::unique_ptr<const Samples>> {
public:
    using DeviceThread::DeviceThread;
    ~PulseDevice() override;

    bool Run();

private:
    enum class Link { Down, Connecting, Up };

    // The device thread's.
    bool Connect();
    bool OpenStream();
    void Open() override;
    void Close() override;
    void Rest() override;
    bool Playing() override;
    std::unique_ptr<const Samples> Decode(const std::filesystem::path& path) override {
        return DecodeCue(path);
    }
    void CloseStream();
    template <typename Done>
    bool WaitFor(Done done);

    // The mainloop's, with its lock held.
    static void OnContext(pa_context* context, void* self);
    static void OnStream(pa_stream* stream, void* self);
    static void OnWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void OnTiming(pa_stream* stream, int success, void* self);
    static void OnLook(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);
    void TakeCues();
    void Start(const Samples* cue, std::int64_t at);
    void Write(std::int64_t from, std::size_t frames, pa_seek_mode_t seek);
    void Linked();
    void Lose();

    pa_threaded_mainloop* mainloop_ = nullptr;

    // Under the mainloop's lock.
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* look_ = nullptr;
    // The frame of the stream that the next write of sound begins at.
    std::int64_t written_ = 0;
    // The cue that waits to hear where the server plays.
    const Samples* starting_ = nullptr;
    Voice current_;
    Voice fading_;
    std::vector<std::int32_t> mix_;
    Samples out_;

    // Under the shared mutex.
    Link link_ = Link::Down;
    bool streamReady_ = false;
};

PulseDevice::~PulseDevice() {
    if (mainloop_ == nullptr) return;
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
}

// A server that refuses the first connection, where the player named none,
// is not there: another output serves.
bool PulseDevice::Run() {
    mainloop_ = pa_threaded_mainloop_new();
    if (mainloop_ == nullptr || pa_threaded_mainloop_start(mainloop_) < 0) return false;
    OpenNow();
    if (shared_.phase != Phase::Open && !shared_.quit && std::getenv("PULSE_SERVER") == nullptr) {
        Close();
        return false;
    }
    Serve();
    Close();
    cues_.clear();
    // SDL, which decoded the cues, keeps its error text per thread.
    SDL_TLSCleanup();
    shared_.Finish();
    return true;
}

// Waits, under the shared mutex, until `done`, the speaker quits or the
// output is lost; cues asked for meanwhile keep only while they are fresh.
template <typename Done>
bool PulseDevice::WaitFor(Done done) {
    std::unique_lock lock(shared_.mutex);
    while (!done() && !shared_.quit && !lost_) {
        shared_.wake.wait_for(lock, std::chrono::milliseconds(50));
        LeaveOutStale();
    }
    return done() && !lost_;
}

// Connects to the server the desktop has, or the player named, for as long
// as it takes: a server that hangs holds up this thread alone.
bool PulseDevice::Connect() {
    bool started = false;
    {
        const MainloopLock mainloop(mainloop_);
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, CueSpeaker::AppName);
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, CueSpeaker::IconName);
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, CueSpeaker::IconName);
        pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
        context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(mainloop_),
                                                CueSpeaker::AppName, properties);
        pa_proplist_free(properties);
        if (context_ != nullptr) {
            {
                const std::lock_guard lock(shared_.mutex);
                link_ = Link::Connecting;
                lost_ = false;
            }
            pa_context_set_state_callback(context_, OnContext, this);
            started = pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
        }
    }
    return started && WaitFor([this] { return link_ != Link::Connecting; }) && link_ == Link::Up;
}

// A mono stream named for the volume mixer, that plays as soon as it has
// sound, goes on through a gap rather than wait to fill up again, and has
// the server play with the latency of a refill.
bool PulseDevice::OpenStream() {
    bool started = false;
    {
        const MainloopLock mainloop(mainloop_);
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, "Sound cues");
        pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
        stream_ = pa_stream_new_with_proplist(context_, "Sound cues", &Format, nullptr, properties);
        pa_proplist_free(properties);
        if (stream_ != nullptr) {
            {
                const std::lock_guard lock(shared_.mutex);
                streamReady_ = false;
            }
            written_ = 0;
            pa_stream_set_state_callback(stream_, OnStream, this);
            pa_stream_set_write_callback(stream_, OnWrite, this);
            pa_buffer_attr buffer{};
            buffer.maxlength = static_cast<std::uint32_t>(-1);
            buffer.tlength = Bytes(Queued);
            buffer.prebuf = 0;
            buffer.minreq = Bytes(Refill);
            buffer.fragsize = static_cast<std::uint32_t>(-1);
            started = pa_stream_connect_playback(stream_, nullptr, &buffer,
                                                 PA_STREAM_EARLY_REQUESTS, nullptr, nullptr) >= 0;
        }
    }
    return started && WaitFor([this] { return streamReady_; });
}

// Connects if need be, opens the stream and reads the cues ahead; from then
// on the mainloop takes the cues.
void PulseDevice::Open() {
    const bool linked = [this] {
        const std::lock_guard lock(shared_.mutex);
        return link_ == Link::Up && !lost_;
    }();
    if ((linked || Connect()) && OpenStream()) {
        ReadAhead();
        {
            const MainloopLock mainloop(mainloop_);
            look_ = pa_context_rttime_new(context_, pa_rtclock_now() + LookEvery, OnLook, this);
        }
        Opened();
        return;
    }
    Close();
}

// The connection stays: it costs nothing while no stream plays, and the
// stream opens again over it in a round trip.
void PulseDevice::Rest() {
    const MainloopLock mainloop(mainloop_);
    CloseStream();
}

bool PulseDevice::Playing() {
    const MainloopLock mainloop(mainloop_);
    return starting_ != nullptr || current_.End() > written_ || fading_.End() > written_;
}

// With the mainloop's lock held.
void PulseDevice::CloseStream() {
    if (look_ != nullptr) {
        pa_threaded_mainloop_get_api(mainloop_)->time_free(look_);
        look_ = nullptr;
    }
    if (stream_ != nullptr) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    starting_ = nullptr;
    current_ = {};
    fading_ = {};
}

// Lets go of the stream and the connection: the next try starts afresh, as
// after the server went away.
void PulseDevice::Close() {
    const MainloopLock mainloop(mainloop_);
    {
        const std::lock_guard lock(shared_.mutex);
        closing_ = true;
        link_ = Link::Down;
        lost_ = false;
        shared_.phase = Phase::Closed;
    }
    CloseStream();
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

// The mainloop's word to the device thread, which waits on it.
void PulseDevice::Linked() {
    const std::lock_guard lock(shared_.mutex);
    link_ = Link::Up;
    shared_.wake.notify_all();
}

void PulseDevice::Lose() {
    const std::lock_guard lock(shared_.mutex);
    lost_ = true;
    shared_.wake.notify_all();
}

void PulseDevice::OnContext(pa_context* context, void* self) {
    auto* device = static_cast<PulseDevice*>(self);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            device->Linked();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            device->Lose();
            break;
        default:
            break;
    }
}

void PulseDevice::OnStream(pa_stream* stream, void* self) {
    auto* device = static_cast<PulseDevice*>(self);
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY: {
            const std::lock_guard lock(device->shared_.mutex);
            device->streamReady_ = true;
            device->shared_.wake.notify_all();
            break;
        }
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            device->Lose();
            break;
        default:
            break;
    }
}

void PulseDevice::OnLook(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    auto* device = static_cast<PulseDevice*>(self);
    device->TakeCues();
    pa_context_rttime_restart(device->context_, device->look_, pa_rtclock_now() + LookEvery);
}

void PulseDevice::OnWrite(pa_stream*, std::size_t bytes, void* self) {
    auto* device = static_cast<PulseDevice*>(self);
    device->TakeCues();
    const std::size_t frames = bytes / FrameBytes;
    if (frames == 0) return;
    device->Write(device->written_, frames, PA_SEEK_RELATIVE);
    device->written_ += static_cast<std::int64_t>(frames);
}

// The server's answer to where it plays: the cue that waited for it starts
// there, a little ahead. Without an answer it starts after what is queued.
void PulseDevice::OnTiming(pa_stream* stream, int success, void* self) {
    auto* device = static_cast<PulseDevice*>(self);
    const Samples* cue = std::exchange(device->starting_, nullptr);
    if (cue == nullptr || stream != device->stream_) return;
    std::int64_t at = device->written_;
    const pa_timing_info* timing = success != 0 ? pa_stream_get_timing_info(stream) : nullptr;
    if (timing != nullptr && timing->read_index_corrupt == 0) {
        // The server had taken the stream up to its read index when it
        // answered, and has gone on at its pace since, however long this
        // thread took to get here: from there on the queue is still ours to
        // write over.
        const auto since = static_cast<std::int64_t>(pa_timeval_age(&timing->timestamp)) * Rate /
                           static_cast<std::int64_t>(PA_USEC_PER_SEC);
        at = timing->read_index / static_cast<std::int64_t>(FrameBytes) + since + LeadFrames;
    }
    device->Start(cue, at);
}

// Starts the cues asked for since the last look: of several, the latest,
// since each cuts off the one before. Never waits: while playCue holds the
// requests, the cues wait for the next look.
void PulseDevice::TakeCues() {
    if (stream_ == nullptr || starting_ != nullptr) return;
    const std::unique_lock lock(shared_.mutex, std::try_to_lock);
    if (!lock || closing_) return;
    const Samples* latest = nullptr;
    TakeRequests([&latest](const std::unique_ptr<const Samples>& cue) { latest = cue.get(); });
    if (latest == nullptr) return;
    if (written_ == 0) {
        // Nothing queued yet: the cue starts the stream.
        Start(latest, 0);
        return;
    }
    pa_operation* asked = pa_stream_update_timing_info(stream_, OnTiming, this);
    if (asked == nullptr) {
        Start(latest, written_);
        return;
    }
    starting_ = latest;
    pa_operation_unref(asked);
}

// The cue that sounds fades out from `at` while `cue` starts there; what was
// already written from there on is written again.
void PulseDevice::Start(const Samples* cue, std::int64_t at) {
    at = std::clamp(at, current_.start, written_);
    if (at < current_.End()) {
        fading_ = current_;
        fading_.fadeFrom = at;
    } else {
        fading_ = {};
    }
    current_ = {cue, at};
    if (at < written_) Write(at, static_cast<std::size_t>(written_ - at), PA_SEEK_ABSOLUTE);
}

// Writes the stream's frames from `from`, mixed.
void PulseDevice::Write(std::int64_t from, std::size_t frames, pa_seek_mode_t seek) {
    mix_.assign(frames, 0);
    MixIn(fading_, from, mix_);
    MixIn(current_, from, mix_);
    out_.resize(frames);
    std::transform(mix_.begin(), mix_.end(), out_.begin(), [](std::int32_t sample) {
        return static_cast<std::int16_t>(std::clamp<std::int32_t>(sample, INT16_MIN, INT16_MAX));
    });
    const std::int64_t offset =
        seek == PA_SEEK_ABSOLUTE ? from * static_cast<std::int64_t>(FrameBytes) : 0;
    pa_stream_write(stream_, out_.data(), frames * FrameBytes, nullptr, offset, seek);
}

}  // namespace

bool ServeThroughSoundServer(SpeakerDevice& device) {
    return PulseDevice(device).Run();
}

}  // namespace quadrelle
