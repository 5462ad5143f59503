#include "sound/cuespeaker.h"

#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <system_error>
#include <utility>

#include "sound/cutfade.h"

namespace quadrelle {

namespace {

constexpr int Rate = CueRate;
constexpr std::size_t FrameBytes = sizeof(std::int16_t);
constexpr std::int64_t framesIn(std::chrono::microseconds time) {
    return time.count() * Rate / 1000000;
}
// What the server holds of ours, so that a busy machine cannot run it dry,
// and how much of it must have played before it asks for more. A cue does
// not wait behind that queue: it is written over it.
constexpr auto Queued = std::chrono::milliseconds(50);
constexpr auto Refill = std::chrono::milliseconds(5);
// Where a cue starts, ahead of where the server has taken the stream (for
// the write to reach it in time), and ahead of what it has played out, by
// more than a busy machine's server may take to act on the write: so that a
// cue never starts inside what was already played.
constexpr std::int64_t LeadFrames = Rate / 1000;
constexpr std::int64_t SafeFrames = 5 * Rate / 1000;
// A cue whose answer from the server took longer than this waited on a hung
// one.
constexpr auto HungAfter = std::chrono::seconds(1);
// The cues a held-up server keeps waiting, for when it answers.
constexpr std::size_t MaxWaiting = 4;

// Adds `voice`'s frames from `first` on into `mix`, faded from its cut on.
template <typename Voice>
void mixIn(const Voice& voice, std::int64_t first, std::span<std::int32_t> mix) {
    const std::int64_t from = std::max(first, voice.start);
    const std::int64_t to = std::min(first + static_cast<std::int64_t>(mix.size()), voice.end());
    if (voice.cue == nullptr || from >= to) return;
    CueSamples samples(voice.cue->begin() + (from - voice.start),
                       voice.cue->begin() + (to - voice.start));
    if (to > voice.fadeFrom) {
        int done = static_cast<int>(from - voice.fadeFrom);
        fadeOut(samples, 1, done);
    }
    std::int32_t* into = mix.data() + (from - first);
    for (std::size_t i = 0; i < samples.size(); ++i) into[i] += samples[i];
}

void forget(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

std::int64_t CueSpeaker::Voice::end() const {
    if (cue == nullptr) return start;
    const std::int64_t whole = start + static_cast<std::int64_t>(cue->size());
    return fadeFrom == Uncut ? whole : std::min(whole, fadeFrom + CutFadeFrames);
}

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
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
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
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

// Takes the cues asked for: of several, the latest, since each cuts off the
// one before. Without a server, a cue asks for one again, once the last try
// is RetryInterval old; while the stream opens, the cues wait, while fresh.
void CueSpeaker::serve() {
    {
        const std::lock_guard lock(requestsMutex_);
        for (Request& request : requests_) waiting_.push_back(std::move(request));
        requests_.clear();
    }
    const auto now = Clock::now();
    std::erase_if(waiting_, [now](const Request& r) { return now - r.asked > StaleAfter; });
    while (waiting_.size() > MaxWaiting) waiting_.pop_front();
    if (context_ == nullptr) {
        if (lastAttempt_ && now - *lastAttempt_ < RetryInterval) {
            waiting_.clear();
            return;
        }
        if (lastAttempt_ && waiting_.empty()) return;
        connect(now);
    }
    if (!ready_) return;
    const CueSamples* latest = nullptr;
    Clock::time_point asked;
    for (const Request& request : waiting_) {
        if (const CueSamples* found = cue(request.name)) {
            latest = found;
            asked = request.asked;
        }
    }
    waiting_.clear();
    if (latest != nullptr) startCue(latest, asked);
}

// To the server the desktop has, or the player named (PULSE_SERVER).
void CueSpeaker::connect(Clock::time_point now) {
    lastAttempt_ = now;
    pipeWire_ = false;
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, AppName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, IconName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, IconName);
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    context_ =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(mainloop_), AppName, properties);
    pa_proplist_free(properties);
    if (context_ == nullptr) return;
    pa_context_set_state_callback(context_, onContext, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 &&
        context_ != nullptr) {
        drop();
    }
}

void CueSpeaker::onContext(pa_context* context, void* self) {
    auto* speaker = static_cast<CueSpeaker*>(self);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            // Answered before the stream is ready, and so before any cue.
            forget(pa_context_get_server_info(context, onServerInfo, self));
            speaker->openStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            speaker->drop();
            break;
        default:
            break;
    }
}

void CueSpeaker::onServerInfo(pa_context*, const pa_server_info* info, void* self) {
    static_cast<CueSpeaker*>(self)->pipeWire_ =
        info != nullptr && info->server_name != nullptr &&
        std::strstr(info->server_name, "PipeWire") != nullptr;
}

// A mono stream named for the volume mixer that opens resting, plays as soon
// as it has sound, and goes on through a gap rather than wait to fill up.
void CueSpeaker::openStream() {
    const pa_sample_spec format{PA_SAMPLE_S16NE, Rate, 1};
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, "Sound cues");
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    stream_ = pa_stream_new_with_proplist(context_, "Sound cues", &format, nullptr, properties);
    pa_proplist_free(properties);
    if (stream_ == nullptr) {
        drop();
        return;
    }
    written_ = 0;
    corked_ = true;
    pa_stream_set_state_callback(stream_, onStream, this);
    pa_stream_set_write_callback(stream_, onWrite, this);
    pa_stream_set_underflow_callback(
        stream_, [](pa_stream*, void* self) { ++static_cast<CueSpeaker*>(self)->underflows_; },
        this);
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(framesIn(Queued) * FrameBytes);
    buffer.prebuf = 0;
    buffer.minreq = static_cast<std::uint32_t>(framesIn(Refill) * FrameBytes);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_EARLY_REQUESTS);
    if (pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
        drop();
    }
}

void CueSpeaker::onStream(pa_stream* stream, void* self) {
    auto* speaker = static_cast<CueSpeaker*>(self);
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            for (const std::string& name : speaker->preload_) speaker->cue(name);
            speaker->ready_ = true;
            speaker->serve();
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            speaker->drop();
            break;
        default:
            break;
    }
}

// Lets go of the stream and the connection: the next try starts afresh.
void CueSpeaker::drop() {
    ready_ = false;
    corked_ = true;
    if (stream_ != nullptr) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    waiting_.clear();
    starting_ = nullptr;
    current_ = {};
    fading_ = {};
}

// The cue read from `name` the first time it was asked for; null if it
// cannot be played.
const CueSamples* CueSpeaker::cue(const std::string& name) {
    auto found = cues_.find(name);
    if (found == cues_.end()) found = cues_.emplace(name, decodeCue(folder_ / name, Rate)).first;
    return found->second.get();
}

// Asks the server where it plays, for the cue to start there; a later cue
// asked for meanwhile starts instead.
void CueSpeaker::startCue(const CueSamples* cue, Clock::time_point asked) {
    const bool asking = starting_ != nullptr;
    starting_ = cue;
    startingAsked_ = asked;
    lastCue_ = Clock::now();
    if (asking) return;
    pa_operation* operation = pa_stream_update_timing_info(stream_, onTiming, this);
    if (operation == nullptr) {
        start(std::exchange(starting_, nullptr), written_);
        return;
    }
    pa_operation_unref(operation);
}

// The server's answer to where it plays. Playing, the cue starts as far on
// as the server has gone since it answered, and ahead of both what it has
// taken and what it has played out (LeadFrames, SafeFrames). Resting, it
// starts where the server will start the stream again, and the stream plays
// on. Either way the cue never starts inside what was already played.
// Without an answer it starts after what is queued.
void CueSpeaker::onTiming(pa_stream* stream, int success, void* self) {
    auto* speaker = static_cast<CueSpeaker*>(self);
    const CueSamples* cue = std::exchange(speaker->starting_, nullptr);
    if (cue == nullptr || stream != speaker->stream_) return;
    // One that waited on a hung server belongs to a light long gone.
    if (Clock::now() - speaker->startingAsked_ > HungAfter) return;
    std::int64_t at = speaker->written_;
    const pa_timing_info* timing = success != 0 ? pa_stream_get_timing_info(stream) : nullptr;
    if (timing != nullptr && timing->read_index_corrupt == 0) {
        const auto usec = [](pa_usec_t time) { return framesIn(std::chrono::microseconds(time)); };
        const std::int64_t index = timing->read_index / static_cast<std::int64_t>(FrameBytes);
        if (speaker->corked_) {
            // PulseAudio may take up to one of its periods at once as it
            // starts a resting stream again; pipewire-pulse starts it exactly
            // where it stopped.
            at = index + (speaker->pipeWire_ ? 0 : SafeFrames);
        } else {
            const std::int64_t taken = index + usec(pa_timeval_age(&timing->timestamp));
            const std::int64_t played = taken - usec(timing->sink_usec);
            at = std::max(taken + LeadFrames,
                          played + SafeFrames + usec(2 * timing->transport_usec));
            // PipeWire's graph takes the stream a whole period at each of its
            // cycles, and cannot give it back: the cue starts past the period
            // a cycle may take before the write arrives. pipewire-pulse
            // grants its period as the stream's minimum request.
            const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream);
            if (speaker->pipeWire_ && granted != nullptr) {
                const auto period = static_cast<std::int64_t>(granted->minreq / FrameBytes);
                at = std::max(at, index + period + LeadFrames);
            }
        }
    }
    if (speaker->beforeCut_ && !speaker->corked_) speaker->beforeCut_();
    speaker->start(cue, at);
    if (speaker->corked_) {
        forget(pa_stream_cork(stream, 0, nullptr, nullptr));
        speaker->corked_ = false;
    }
}

// The cue that sounds fades out from `at` while `cue` starts there; what was
// already written from there on is written again.
void CueSpeaker::start(const CueSamples* cue, std::int64_t at) {
    at = std::clamp(at, current_.start, written_);
    if (at < current_.end()) {
        fading_ = current_;
        fading_.fadeFrom = at;
    } else {
        fading_ = {};
    }
    current_ = {cue, at};
    if (at < written_) write(at, static_cast<std::size_t>(written_ - at), true);
}

void CueSpeaker::onWrite(pa_stream*, std::size_t bytes, void* self) {
    auto* speaker = static_cast<CueSpeaker*>(self);
    const std::size_t frames = bytes / FrameBytes;
    if (frames == 0) return;
    speaker->write(speaker->written_, frames, false);
    speaker->written_ += static_cast<std::int64_t>(frames);
    speaker->restIfQuiet();
}

// Writes the stream's frames from `from`, mixed: at `from` itself, or
// `absolute` false, where the last write ended.
void CueSpeaker::write(std::int64_t from, std::size_t frames, bool absolute) {
    mix_.assign(frames, 0);
    mixIn(fading_, from, mix_);
    mixIn(current_, from, mix_);
    out_.resize(frames);
    std::transform(mix_.begin(), mix_.end(), out_.begin(), [](std::int32_t sample) {
        return static_cast<std::int16_t>(std::clamp<std::int32_t>(sample, INT16_MIN, INT16_MAX));
    });
    pa_stream_write(stream_, out_.data(), frames * FrameBytes, nullptr,
                    absolute ? from * static_cast<std::int64_t>(FrameBytes) : 0,
                    absolute ? PA_SEEK_ABSOLUTE : PA_SEEK_RELATIVE);
}

// A QuietSpell after the last cue began, once the server has played out all
// that sounded and a queue of silence after it, the stream rests: a pause
// in silence, which cannot click.
void CueSpeaker::restIfQuiet() {
    const std::int64_t sounded = std::max(current_.end(), fading_.end());
    if (corked_ || starting_ != nullptr || Clock::now() < lastCue_ + QuietSpell ||
        written_ < sounded + 2 * framesIn(Queued)) {
        return;
    }
    forget(pa_stream_cork(stream_, 1, nullptr, nullptr));
    corked_ = true;
}

}  // namespace quadrelle
