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
// How much of a playing stream must have played before the server asks for
// more: a small part of the queue, so that it stays nearly full.
constexpr auto Refill = std::chrono::milliseconds(5);
// PulseAudio may skip up to one of its periods of a stream as it starts it;
// a cue starts behind this much silence there, and whole.
constexpr std::int64_t Lead = 5 * Rate / 1000;
// A stream rests once it holds nothing but silence after its cue and the sink
// has played the cue's end too: resting takes back what the sink mixed ahead.
constexpr std::int64_t RestAfter = 2 * framesIn(CueSpeaker::Queued);
// The cues a held-up server keeps waiting, for when it answers.
constexpr std::size_t MaxWaiting = 4;

void forget(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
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
// is RetryInterval old; while the streams open, or until one of them rests,
// the cues wait, while fresh.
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
    std::erase_if(waiting_, [this](const Request& r) { return cue(r.name) == nullptr; });
    if (!waiting_.empty() && startCue(cue(waiting_.back().name))) waiting_.clear();
}

// To the server the desktop has, or the player named (PULSE_SERVER).
void CueSpeaker::connect(Clock::time_point now) {
    lastAttempt_ = now;
    pulseAudio_ = false;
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
            for (Voice& voice : speaker->voices_) speaker->openStream(voice);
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
    static_cast<CueSpeaker*>(self)->pulseAudio_ =
        info != nullptr && info->server_name != nullptr &&
        std::strstr(info->server_name, "PipeWire") == nullptr;
}

// A mono stream named for the volume mixer that opens resting, plays as soon
// as it has sound, and goes on through a gap rather than wait to fill up.
void CueSpeaker::openStream(Voice& voice) {
    const pa_sample_spec format{PA_SAMPLE_S16NE, Rate, 1};
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, "Sound cues");
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    voice = {this,
             pa_stream_new_with_proplist(context_, "Sound cues", &format, nullptr, properties)};
    pa_proplist_free(properties);
    if (voice.stream == nullptr) {
        drop();
        return;
    }
    pa_stream_set_state_callback(voice.stream, onStream, &voice);
    pa_stream_set_write_callback(voice.stream, onWrite, &voice);
    pa_stream_set_underflow_callback(
        voice.stream, [](pa_stream*, void* self) { ++static_cast<CueSpeaker*>(self)->underflows_; },
        this);
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(framesIn(CueSpeaker::Queued) * FrameBytes);
    buffer.prebuf = 0;
    buffer.minreq = static_cast<std::uint32_t>(framesIn(Refill) * FrameBytes);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_EARLY_REQUESTS);
    if (pa_stream_connect_playback(voice.stream, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
        drop();
    }
}

void CueSpeaker::onStream(pa_stream* stream, void* self) {
    auto& voice = *static_cast<Voice*>(self);
    CueSpeaker& speaker = *voice.speaker;
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            voice.ready = true;
            if (std::all_of(speaker.voices_.begin(), speaker.voices_.end(),
                            [](const Voice& v) { return v.ready; })) {
                for (const std::string& name : speaker.preload_) speaker.cue(name);
                speaker.ready_ = true;
                speaker.serve();
            }
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            speaker.drop();
            break;
        default:
            break;
    }
}

// Lets go of the streams and the connection: the next try starts afresh.
void CueSpeaker::drop() {
    ready_ = false;
    playing_ = 0;
    for (Voice& voice : voices_) {
        if (voice.stream != nullptr) {
            pa_stream_set_state_callback(voice.stream, nullptr, nullptr);
            pa_stream_set_write_callback(voice.stream, nullptr, nullptr);
            pa_stream_set_underflow_callback(voice.stream, nullptr, nullptr);
            pa_stream_disconnect(voice.stream);
            pa_stream_unref(voice.stream);
        }
        voice = {};
    }
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    waiting_.clear();
}

// The cue read from `name` the first time it was asked for; null if it
// cannot be played.
const CueSamples* CueSpeaker::cue(const std::string& name) {
    auto found = cues_.find(name);
    if (found == cues_.end()) found = cues_.emplace(name, decodeCue(folder_ / name, Rate)).first;
    return found->second.get();
}

// Starts `cue` on a resting stream, if one is free, and cuts off the cue
// that sounds: that one fades out after what its stream holds. The new cue's
// first frames are written before the stream starts, so the server starts it
// where it takes it up, however late this runs.
bool CueSpeaker::startCue(const CueSamples* cue) {
    auto resting = voices_.end();
    for (auto v = voices_.begin(); v != voices_.end(); ++v) {
        if (v->cue == nullptr && (resting == voices_.end() || v->rests < resting->rests))
            resting = v;
    }
    if (resting == voices_.end()) return false;
    const bool cutting = std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) {
        return v.cue != nullptr && v.fadeFrom == Uncut;
    });
    if (cutting && beforeCut_) beforeCut_();
    for (Voice& voice : voices_) {
        if (voice.cue != nullptr && voice.fadeFrom == Uncut) voice.fadeFrom = voice.next;
    }
    resting->cue = cue;
    resting->next = pulseAudio_ ? -Lead : 0;
    resting->fadeFrom = Uncut;
    write(*resting, static_cast<std::size_t>(framesIn(CueSpeaker::Queued)));
    forget(pa_stream_cork(resting->stream, 0, nullptr, nullptr));
    ++playing_;
    return true;
}

void CueSpeaker::onWrite(pa_stream*, std::size_t bytes, void* self) {
    auto& voice = *static_cast<Voice*>(self);
    if (voice.cue == nullptr || bytes < FrameBytes) return;
    voice.speaker->write(voice, bytes / FrameBytes);
}

// Writes the voice's next frames; once it has written silence past its cue's
// end for RestAfter, it rests, holding nothing, free for the next cue.
void CueSpeaker::write(Voice& voice, std::size_t frames) {
    out_.resize(frames);
    cueFrames(*voice.cue, voice.next, voice.fadeFrom, out_);
    pa_stream_write(voice.stream, out_.data(), frames * FrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
    voice.next += static_cast<std::int64_t>(frames);
    const std::int64_t end =
        std::min(static_cast<std::int64_t>(voice.cue->size()),
                 voice.fadeFrom == Uncut ? Uncut : voice.fadeFrom + CutFadeFrames);
    if (voice.next < end + RestAfter) return;
    forget(pa_stream_cork(voice.stream, 1, nullptr, nullptr));
    forget(pa_stream_flush(voice.stream, nullptr, nullptr));
    voice.cue = nullptr;
    voice.rests = ++rests_;
    --playing_;
    if (!waiting_.empty()) serve();
}

}  // namespace quadrelle
