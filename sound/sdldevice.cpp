// The SDL side of the speaker: the device thread's work, in a module of its
// own (see speakerdevice.h).
#include "sound/speakerdevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#if QUADRELLE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "sound/cuedecode.h"
#include "sound/cuespeaker.h"
#include "sound/cutfade.h"
#include "sound/devicethread.h"
#include "sound/pulsedevice.h"

namespace quadrelle {

namespace {

// The cues' own format (cuedecode.h): they play without conversion.
constexpr int Channels = 1;
// 512 frames are 12 ms at 44.1 kHz: the tone starts with the light, with room
// to spare on a busy desktop before the output runs dry and crackles.
constexpr int BufferFrames = 512;
// Two channels take turns: a new cue starts on one while the cue it cuts off
// fades out on the other.
constexpr int CueChannels = 2;

// SDL's audio state belongs to the whole process: one device thread at a time
// may use it, from its first SDL call to its last.
std::mutex sdlAudio;

#if QUADRELLE_HAVE_ALSA
// ALSA reports every failed lookup of a card on stderr; with no card at all
// that is a screenful for a game that shows no messages.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// PipeWire goes first where its daemon listens; elsewhere trying it costs time
// and prints warnings.
bool PipeWireListens() {
    namespace fs = std::filesystem;
    const char* remote = std::getenv("PIPEWIRE_REMOTE");
    fs::path socket = (remote != nullptr && *remote != '\0') ? remote : "pipewire-0";
    if (socket.is_relative()) {
        const char* dir = std::getenv("PIPEWIRE_RUNTIME_DIR");
        if (dir == nullptr || *dir == '\0') dir = std::getenv("XDG_RUNTIME_DIR");
        if (dir == nullptr || *dir == '\0') return false;
        socket = fs::path(dir) / socket;
    }
    std::error_code error;
    return fs::is_socket(socket, error);
}

// The desktop's sound servers first, then plain ALSA. A driver the player
// chose with SDL_AUDIODRIVER wins over this.
void ChooseDrivers() {
    if (std::getenv("SDL_AUDIODRIVER") != nullptr) return;
    SDL_SetHint(SDL_HINT_AUDIODRIVER,
                PipeWireListens() ? "pipewire,pulseaudio,alsa" : "pulseaudio,alsa");
}

void PrepareSdl() {
#if QUADRELLE_HAVE_ALSA
    snd_lib_error_set_handler(IgnoreAlsaError);
#endif
    // SDL would otherwise take over Ctrl+C and the window manager's TERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, CueSpeaker::AppName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, CueSpeaker::AppName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Sound cues");
}

bool InitSdl() {
    ChooseDrivers();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Only a lost device is of interest; the rest would pile up unread.
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    return true;
}

bool OpenMixer() {
    // No format changes allowed: SDL converts if it must, so cues decoded
    // for one device stay right for the next.
    if (Mix_OpenAudioDevice(CueRate, AUDIO_S16SYS, Channels, BufferFrames, nullptr, 0) != 0) {
        return false;
    }
    Mix_AllocateChannels(CueChannels);
    SDL_FlushEvent(SDL_AUDIODEVICEREMOVED);
    return true;
}

// The mixer keeps its hook when it closes, and would call it when it opens
// next, perhaps for another speaker's device: it goes with the device.
void CloseMixer() {
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
}

// SDL tells of an output device that stopped working, as when the sound
// server quits, by an event.
bool MixerLost() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_AUDIODEVICEREMOVED, SDL_AUDIODEVICEREMOVED) >
           0) {
        if (event.adevice.iscapture == 0) return true;
    }
    return false;
}

// A decoded cue and the mixer's chunk over its samples; empty for a file
// that cannot be played.
struct Chunk {
    std::unique_ptr<const CueSamples> samples;
    std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> chunk{nullptr, Mix_FreeChunk};

    explicit operator bool() const { return chunk != nullptr; }
};

// For the open mixer, whose format is the cues' own.
Chunk LoadCue(const std::filesystem::path& path) {
    Chunk cue{DecodeCue(path)};
    if (cue.samples) {
        cue.chunk.reset(Mix_QuickLoad_RAW(
            reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(cue.samples->data())),
            static_cast<Uint32>(cue.samples->size() * sizeof(std::int16_t))));
    }
    return cue;
}

// The mixer's effect on a cue that is cut off. The device's format is the
// one asked for, since it may not change.
void SDLCALL FadeCue(int, void* stream, int length, void* done) {
    const std::span samples(static_cast<std::int16_t*>(stream),
                            static_cast<std::size_t>(length) / sizeof(std::int16_t));
    FadeOut(samples, Channels, *static_cast<int*>(done));
}

// The SDL side of the speaker. Two threads share the work. The device
// thread opens and closes the device and reads the cue files; the mixer's
// own thread, in TakeCues, starts the cues asked for as it fills each
// buffer, so that a cue while the device is open wakes no thread: it starts
// with the next buffer, as it would had the caller started it there. The
// decoded cues outlive the device, which always has the same format.
class SdlDevice final : public DeviceThread<Chunk> {
public:
    using DeviceThread::DeviceThread;
    void Run();

private:
    static void SDLCALL Mix(void* self, Uint8*, int);
    void TakeCues();
    void Open() override;
    void Close() override;
    void Rest() override { CloseMixer(); }
    bool Playing() override { return Mix_Playing(-1) != 0; }
    bool Lost() override { return MixerLost(); }
    Chunk Decode(const std::filesystem::path& path) override { return LoadCue(path); }
    void Play(Mix_Chunk* chunk);
    void SetPhase(Phase phase);

    // The device thread's alone.
    bool sdlUp_ = false;
    // Per channel, the frames of its fade gone by: the mixer's, while a fade
    // is on the channel.
    std::array<int, CueChannels> faded_{};
    // The channel of the latest cue.
    int current_ = 0;
};

void SdlDevice::Run() {
    const std::lock_guard sdl(sdlAudio);
    PrepareSdl();
    OpenNow();
    Serve();
    Close();
    cues_.clear();
    // SDL keeps its error text per thread, and frees it only for its own.
    SDL_TLSCleanup();
    shared_.Finish();
}

// The mixer calls this first as it fills each buffer, with its lock held;
// the buffer is silent until the cues are mixed into it after.
void SDLCALL SdlDevice::Mix(void* self, Uint8*, int) {
    static_cast<SdlDevice*>(self)->TakeCues();
}

// Starts the cues asked for since the last buffer. It never waits: while
// playCue holds the requests, the cues wait for the next buffer.
void SdlDevice::TakeCues() {
    const std::unique_lock lock(shared_.mutex, std::try_to_lock);
    if (!lock || closing_) return;
    TakeRequests([this](const Chunk& cue) { Play(cue.chunk.get()); });
}

// A device that fails to open takes SDL's audio down with it: the sound
// server it knew may be gone, and the next try starts afresh.
void SdlDevice::Open() {
    if (!sdlUp_) sdlUp_ = InitSdl();
    if (sdlUp_ && OpenMixer()) {
        ReadAhead();
        Mix_HookMusic(Mix, this);
        Opened();
        return;
    }
    Close();
}

// Lets go of the device and of SDL's audio, which starts afresh next time,
// as after the sound server went away.
void SdlDevice::Close() {
    {
        const std::lock_guard lock(shared_.mutex);
        closing_ = true;
    }
    if (shared_.phase == Phase::Open) CloseMixer();
    if (sdlUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlUp_ = false;
    SetPhase(Phase::Closed);
}

// Under the mutex, so that playCue, which looks at the phase to tell
// whether the mixer takes its cue or the device thread must wake, never
// misses the change.
void SdlDevice::SetPhase(Phase phase) {
    const std::lock_guard lock(shared_.mutex);
    shared_.phase = phase;
}

// The cue that sounds fades out on its channel while the new one starts at
// once on the other. The cue cut off plays out its rest in silence, or until
// its channel takes the next cue but one, which halts it. Only a cue within
// the few milliseconds of a fade cuts that fade short.
void SdlDevice::Play(Mix_Chunk* chunk) {
    if (Mix_Playing(current_) != 0) {
        faded_[current_] = 0;
        if (Mix_RegisterEffect(current_, FadeCue, nullptr, &faded_[current_]) == 0) {
            Mix_HaltChannel(current_);
        }
    }
    current_ = (current_ + 1) % CueChannels;
    Mix_PlayChannel(current_, chunk, 0);
}

}  // namespace

}  // namespace quadrelle

extern "C" __attribute__((visibility("default"))) void QuadrelleRunSpeakerDevice(
    quadrelle::SpeakerDevice* device) {
    // The sound server itself, where there is one, unless the player chose
    // one of SDL's outputs; SDL's otherwise.
    if (std::getenv("SDL_AUDIODRIVER") == nullptr && quadrelle::ServeThroughSoundServer(*device)) {
        return;
    }
    quadrelle::SdlDevice(*device).Run();
}
