#include "sound/cuespeaker.h"

#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace quadrelle {

namespace {

constexpr std::size_t FrameBytes = sizeof(std::int16_t);
constexpr std::uint32_t Bytes(std::chrono::milliseconds time) {
    return static_cast<std::uint32_t>(time.count() * CueRate / 1000 * FrameBytes);
}
// Each stream asks for more once this much of it has played; the server
// mixes that far ahead of its clock.
constexpr auto Refill = std::chrono::milliseconds(5);
constexpr std::size_t RestartFrames = CueRate / 200;
// The cues a held-up server keeps waiting, for when it answers.
constexpr std::size_t MaxWaiting = 4;

void forget(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
}

void wakeUp(int fd) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
}

}  // namespace

CueSpeaker::CueSpeaker(std::vector<std::string> preload, std::filesystem::path folder)
    : preload_(std::move(preload)), folder_(std::move(folder)) {
    if (folder_.empty()) {
        std::error_code error;
        folder_ = std::filesystem::current_path(error);
        if (error) folder_ = ".";
    }
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    mainloop_ = pa_threaded_mainloop_new();
    if (wake_ < 0 || mainloop_ == nullptr) return;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop_);
    // playCue's word: the cues asked for wait to be served.
    const auto woken = [](pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = read(fd, &count, sizeof count);
        static_cast<CueSpeaker*>(self)->serve();
    };
    api->io_new(api, wake_, PA_IO_EVENT_INPUT, woken, this);
    if (pa_threaded_mainloop_start(mainloop_) < 0) {
        pa_threaded_mainloop_free(mainloop_);
        mainloop_ = nullptr;
        return;
    }
    // Its first wake connects.
    wakeUp(wake_);
}

// The client thread never waits on the server, so it stops at once, even
// when the server hangs.
CueSpeaker::~CueSpeaker() {
    if (mainloop_ != nullptr) {
        pa_threaded_mainloop_stop(mainloop_);
        drop();
        pa_threaded_mainloop_free(mainloop_);
    }
    if (wake_ >= 0) close(wake_);
}

void CueSpeaker::playCue(const std::string& name) {
    if (name.empty()) return;
    {
        const std::lock_guard lock(requestsMutex_);
        if (requests_.size() >= MaxWaiting) requests_.pop_front();
        requests_.push_back({name, Clock::now()});
    }
    wakeUp(wake_);
}

// Takes the cues asked for: of several, the latest, since each cuts off the
// one before. Without a server, a cue asks for one again, once the last try
// is RetryInterval old; while the streams open, the cues wait, while fresh.
void CueSpeaker::serve() {
    {
        const std::lock_guard lock(requestsMutex_);
        for (Request& request : requests_) asked_.push_back(std::move(request));
        requests_.clear();
    }
    const auto now = Clock::now();
    std::erase_if(asked_, [now](const Request& r) { return now - r.asked > StaleAfter; });
    while (asked_.size() > MaxWaiting) asked_.pop_front();
    if (context_ == nullptr) {
        if (lastAttempt_ && now - *lastAttempt_ < RetryInterval) {
            asked_.clear();
            return;
        }
        if (lastAttempt_ && asked_.empty()) return;
        connect(now);
    }
    if (!ready_) return;
    const CueSamples* latest = nullptr;
    for (const Request& request : asked_) {
        if (const CueSamples* found = cue(request.name)) latest = found;
    }
    asked_.clear();
    if (latest != nullptr) startCue(latest);
}

// To the server the desktop has, or the player named (PULSE_SERVER).
void CueSpeaker::connect(Clock::time_point now) {
    lastAttempt_ = now;
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, AppName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, IconName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, IconName);
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    context_ =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(mainloop_), AppName, properties);
    pa_proplist_free(properties);
    if (context_ == nullptr) return;
    const auto changed = [](pa_context* context, void* self) {
        auto* speaker = static_cast<CueSpeaker*>(self);
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY) speaker->openStreams();
        if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) speaker->drop();
    };
    pa_context_set_state_callback(context_, changed, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 &&
        context_ != nullptr) {
        drop();
    }
}

// Mono streams named for the volume mixer that open resting, play as soon as
// they have sound, and go on through a gap rather than wait to fill up.
void CueSpeaker::openStreams() {
    const pa_sample_spec format{PA_SAMPLE_S16NE, CueRate, 1};
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = Bytes(CueSpeaker::Queued);
    buffer.prebuf = 0;
    buffer.minreq = Bytes(Refill);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_EARLY_REQUESTS);
    for (Channel& channel : channels_) {
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, "Sound cues");
        pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
        channel.stream =
            pa_stream_new_with_proplist(context_, "Sound cues", &format, nullptr, properties);
        pa_proplist_free(properties);
        if (channel.stream == nullptr) {
            drop();
            return;
        }
        const auto changed = [](pa_stream* stream, void* self) {
            auto* speaker = static_cast<CueSpeaker*>(self);
            const pa_stream_state_t state = pa_stream_get_state(stream);
            if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) speaker->drop();
            if (state != PA_STREAM_READY) return;
            speaker->channelOf(stream)->ready = true;
            const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream);
            if (granted != nullptr) {
                speaker->heldFrames_ =
                    std::max<std::size_t>(speaker->heldFrames_, granted->tlength / FrameBytes);
            }
            for (const Channel& each : speaker->channels_) {
                if (!each.ready) return;
            }
            for (const std::string& name : speaker->preload_) speaker->cue(name);
            speaker->ready_ = true;
            speaker->serve();
        };
        const auto wanted = [](pa_stream* stream, std::size_t bytes, void* self) {
            auto* speaker = static_cast<CueSpeaker*>(self);
            speaker->write(*speaker->channelOf(stream), bytes);
        };
        // The server found the stream empty: a gap, if its cue sounded.
        const auto dry = [](pa_stream* stream, void* self) {
            Channel& channel = *static_cast<CueSpeaker*>(self)->channelOf(stream);
            channel.holding = false;
            if (!channel.voice.finished()) ++static_cast<CueSpeaker*>(self)->underflows_;
        };
        pa_stream_set_state_callback(channel.stream, changed, this);
        pa_stream_set_write_callback(channel.stream, wanted, this);
        pa_stream_set_underflow_callback(channel.stream, dry, this);
        if (pa_stream_connect_playback(channel.stream, nullptr, &buffer, flags, nullptr, nullptr) <
            0) {
            drop();
            return;
        }
    }
}

// Lets go of the streams and the connection: the next try starts afresh.
void CueSpeaker::drop() {
    ready_ = false;
    resting_ = true;
    for (Channel& channel : channels_) {
        if (channel.stream != nullptr) {
            pa_stream_set_state_callback(channel.stream, nullptr, nullptr);
            pa_stream_set_write_callback(channel.stream, nullptr, nullptr);
            pa_stream_set_underflow_callback(channel.stream, nullptr, nullptr);
            pa_stream_disconnect(channel.stream);
            pa_stream_unref(channel.stream);
        }
        channel = {};
    }
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    asked_.clear();
    sounding_ = nullptr;
    waiting_ = nullptr;
    heldFrames_ = 0;
    corked_ = true;
}

CueSpeaker::Channel* CueSpeaker::channelOf(pa_stream* stream) {
    return &*std::find_if(channels_.begin(), channels_.end(),
                          [stream](const Channel& channel) { return channel.stream == stream; });
}

// The cue read from `name` the first time it was asked for; null if it
// cannot be played.
const CueSamples* CueSpeaker::cue(const std::string& name) {
    auto found = cues_.find(name);
    if (found == cues_.end()) found = cues_.emplace(name, decodeCue(folder_ / name, CueRate)).first;
    return found->second.get();
}

// The cue that sounds is cut, its fade written after what its stream holds,
// and the new one starts on a stream that holds only silence, at once or as
// soon as there is one.
void CueSpeaker::startCue(const CueSamples* cue) {
    if (sounding_ != nullptr && !sounding_->voice.finished()) {
        if (beforeCut_) beforeCut_();
        sounding_->voice.cut();
    }
    sounding_ = nullptr;
    waiting_ = cue;
    lastCue_ = Clock::now();
    startWaiting();
}

// Written where the server reads when the write arrives, over the silence
// queued there: nothing the server has mixed is taken back, which would
// jump in the other streams' sound.
void CueSpeaker::startWaiting() {
    for (Channel& channel : channels_) {
        if (waiting_ == nullptr || channel.voice.silence() < heldFrames_) continue;
        channel.voice = CueVoice(std::exchange(waiting_, nullptr));
        sounding_ = &channel;
        // PulseAudio may take up to one of its periods at once as it starts
        // resting streams again: that much silence goes first.
        const std::size_t lead = corked_ ? RestartFrames : 0;
        std::vector<std::int16_t> start(lead, 0);
        const std::span<const std::int16_t> piece = channel.voice.next(heldFrames_ - lead);
        start.insert(start.end(), piece.begin(), piece.end());
        pa_stream_write(channel.stream, start.data(), start.size() * FrameBytes, nullptr, 0,
                        PA_SEEK_RELATIVE_ON_READ);
        channel.holding = true;
        cork(false);
    }
}

// Each stream is kept fed, with silence where it has no cue, and starts
// again where the server reads if it was found empty.
void CueSpeaker::write(Channel& channel, std::size_t bytes) {
    const std::span<const std::int16_t> piece = channel.voice.next(bytes / FrameBytes);
    if (piece.empty()) return;
    pa_stream_write(channel.stream, piece.data(), piece.size_bytes(), nullptr, 0,
                    channel.holding ? PA_SEEK_RELATIVE : PA_SEEK_RELATIVE_ON_READ);
    channel.holding = true;
    startWaiting();
    restIfQuiet();
}

void CueSpeaker::cork(bool corked) {
    if (corked == corked_) return;
    for (Channel& channel : channels_) {
        forget(pa_stream_cork(channel.stream, corked ? 1 : 0, nullptr, nullptr));
    }
    corked_ = corked;
    resting_ = corked;
}

// A QuietSpell after the last cue, once every stream holds only silence,
// they rest: a pause in silence cannot click.
void CueSpeaker::restIfQuiet() {
    if (Clock::now() < lastCue_ + QuietSpell || waiting_ != nullptr) return;
    for (const Channel& channel : channels_) {
        if (channel.voice.silence() < heldFrames_) return;
    }
    cork(true);
}

}  // namespace quadrelle
