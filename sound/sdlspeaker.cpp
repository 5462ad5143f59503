#include "sound/sdlspeaker.h"

#include <SDL.h>
#include <SDL_mixer.h>
#if QUADRELLE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "sound/cuefile.h"
#include "sound/cutfade.h"

namespace quadrelle {

namespace {

using Clock = std::chrono::steady_clock;

// The cue files' own format: they load without conversion, and the sound
// server spreads the one channel over the speakers.
constexpr int Rate = 44100;
constexpr int Channels = 1;
// 512 frames are 12 ms at 44.1 kHz: the tone starts with the light, with room
// to spare on a busy desktop before the output runs dry and crackles.
constexpr int BufferFrames = 512;
// Two channels take turns: a new cue starts on one while the cue it cuts off
// fades out on the other.
constexpr int CueChannels = 2;

constexpr auto RetryInterval = std::chrono::seconds(2);
// A second after the last cue began, once it has ended, the device is
// closed: a silent stream would keep the sound server, and the sound card,
// busy for nothing while the player thinks. It opens again, in a few
// milliseconds, for the next cue, which then starts sooner than it would
// behind a queue of silence.
constexpr auto QuietSpell = std::chrono::seconds(1);
// A cue that could not start within this long of the call no longer goes
// with its light, and is left out.
constexpr auto StaleAfter = std::chrono::milliseconds(100);
// The cues a held-up device thread keeps for when it can play them.
constexpr std::size_t MaxWaiting = 4;
// How long closing the game waits for the sound server to let go.
constexpr auto CloseWait = std::chrono::seconds(1);

// SDL's audio state belongs to the whole process: one device thread at a time
// may use it, from its first SDL call to its last.
std::mutex sdlAudio;

// Resting: closed after a quiet spell, to open again at the next cue.
enum class Phase { Closed, Open, Resting };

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

// The icon that the volume mixer shows beside the stream: SDL has no hint
// for it, so the sound servers' client libraries read it from the
// environment. What the player has set there is kept.
void NameTheIcon() {
    setenv("PULSE_PROP_application.icon_name", SdlSpeaker::IconName, 0);
    const std::string pipeWireProps =
        std::string("{ application.icon-name = \"") + SdlSpeaker::IconName + "\" }";
    setenv("PIPEWIRE_PROPS", pipeWireProps.c_str(), 0);
}

void PrepareSdl() {
#if QUADRELLE_HAVE_ALSA
    snd_lib_error_set_handler(IgnoreAlsaError);
#endif
    // SDL would otherwise take over Ctrl+C and the window manager's TERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, SdlSpeaker::AppName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, SdlSpeaker::AppName);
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
    if (Mix_OpenAudioDevice(Rate, AUDIO_S16SYS, Channels, BufferFrames, nullptr, 0) != 0) {
        return false;
    }
    Mix_AllocateChannels(CueChannels);
    SDL_FlushEvent(SDL_AUDIODEVICEREMOVED);
    return true;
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

// Decodes a cue file for the open mixer; null if it cannot be played.
Mix_Chunk* LoadCue(const std::filesystem::path& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadCueFile(path);
    if (!bytes) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (source == nullptr) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    if (chunk != nullptr && chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        return nullptr;
    }
    return chunk;
}

// The mixer's effect on a cue that is cut off. The device's format is the
// one asked for, since it may not change.
void SDLCALL FadeCue(int, void* stream, int length, void* done) {
    const std::span samples(static_cast<std::int16_t*>(stream),
                            static_cast<std::size_t>(length) / sizeof(std::int16_t));
    FadeOut(samples, Channels, *static_cast<int*>(done));
}

}  // namespace

struct SdlSpeaker::Device {
    Device(std::vector<std::string> names, std::filesystem::path from)
        : preload(std::move(names)), folder(std::move(from)) {}

    // A cue asked for, and when.
    struct Request {
        std::string name;
        Clock::time_point asked;
    };

    std::mutex mutex;
    std::condition_variable wake;
    // Under the mutex: what PlayWave asks of the device thread.
    std::deque<Request> requests;
    bool quit = false;
    bool finished = false;
    // Written by the device thread alone.
    std::atomic<Phase> phase{Phase::Closed};

    // The rest is the device thread's alone.
    // The cues to read ahead once the device is open, and where they lie.
    const std::vector<std::string> preload;
    const std::filesystem::path folder;
    // Decoded cues by file name, null for a file that cannot be played. They
    // outlive the device, which always has the same format.
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    // Per channel, the frames of its fade gone by: the mixer's, while a fade
    // is on the channel.
    std::array<int, CueChannels> faded{};
    // The channel of the latest cue.
    int current = 0;
    bool sdlUp = false;
    Clock::time_point lastOpened{};
    Clock::time_point quietSince{};

    void Run();
    void Serve(const Request& request);
    void Open();
    void Close();
    void Rest();
    void ReadAhead();
    void Play(Mix_Chunk* chunk);
};

void SdlSpeaker::Device::Run() {
    const std::lock_guard sdl(sdlAudio);
    PrepareSdl();
    Open();
    std::unique_lock lock(mutex);
    for (;;) {
        const auto asked = [this] { return quit || !requests.empty(); };
        if (phase == Phase::Open) {
            if (!wake.wait_until(lock, quietSince + QuietSpell, asked)) {
                lock.unlock();
                Rest();
                lock.lock();
                continue;
            }
        } else {
            wake.wait(lock, asked);
        }
        if (quit) break;
        const Request request = std::move(requests.front());
        requests.pop_front();
        lock.unlock();
        Serve(request);
        lock.lock();
    }
    lock.unlock();
    Close();
    for (const auto& [name, chunk] : chunks) Mix_FreeChunk(chunk);
    chunks.clear();
    // SDL keeps its error text per thread, and frees it only for its own.
    SDL_TLSCleanup();
    lock.lock();
    finished = true;
    wake.notify_all();
}

// Opens the device for a cue if it is closed: at once after a quiet spell,
// at most once every RetryInterval after a failure or a loss. A cue that
// waited too long for that is not played.
void SdlSpeaker::Device::Serve(const Request& request) {
    if (phase == Phase::Open && MixerLost()) Close();
    if (phase == Phase::Resting ||
        (phase == Phase::Closed && Clock::now() - lastOpened >= RetryInterval)) {
        Open();
    }
    if (phase != Phase::Open) return;
    quietSince = Clock::now();
    if (quietSince - request.asked > StaleAfter) return;
    auto found = chunks.find(request.name);
    if (found == chunks.end()) found = chunks.emplace(request.name, LoadCue(request.name)).first;
    if (found->second != nullptr) Play(found->second);
}

// A device that fails to open takes SDL's audio down with it: the sound
// server it knew may be gone, and the next try starts afresh.
void SdlSpeaker::Device::Open() {
    lastOpened = Clock::now();
    if (!sdlUp) sdlUp = InitSdl();
    if (sdlUp && OpenMixer()) {
        ReadAhead();
        quietSince = Clock::now();
        phase = Phase::Open;
        return;
    }
    phase = Phase::Closed;
    Close();
}

// Lets go of the device and of SDL's audio, which starts afresh next time,
// as after the sound server went away.
void SdlSpeaker::Device::Close() {
    if (phase == Phase::Open) Mix_CloseAudio();
    if (sdlUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlUp = false;
    phase = Phase::Closed;
}

// An open device costs a wake-up every few milliseconds even in silence, so
// after a quiet spell it is closed, to open again for the next cue.
void SdlSpeaker::Device::Rest() {
    if (Mix_Playing(-1) != 0) {
        quietSince = Clock::now();
        return;
    }
    Mix_CloseAudio();
    phase = Phase::Resting;
}

// A cue already read, when the device opens again, is not read again; one
// that failed stays failed, as it would for PlayWave.
void SdlSpeaker::Device::ReadAhead() {
    for (const std::string& name : preload) {
        if (!chunks.contains(name)) chunks.emplace(name, LoadCue(folder / name));
    }
}

// The cue that sounds fades out on its channel while the new one starts at
// once on the other. The cue cut off plays out its rest in silence, or until
// its channel takes the next cue but one, which halts it. Only a cue within
// the few milliseconds of a fade cuts that fade short.
void SdlSpeaker::Device::Play(Mix_Chunk* chunk) {
    if (Mix_Playing(current) != 0) {
        faded[current] = 0;
        if (Mix_RegisterEffect(current, FadeCue, nullptr, &faded[current]) == 0) {
            Mix_HaltChannel(current);
        } else if (Mix_Playing(current) == 0) {
            // Its cue ended on its own just as it was cut: the fade would
            // stay on the idle channel and silence the cue it takes next.
            Mix_UnregisterAllEffects(current);
        }
    }
    current = (current + 1) % CueChannels;
    Mix_PlayChannel(current, chunk, 0);
}

SdlSpeaker::SdlSpeaker(std::vector<std::string> preload, std::filesystem::path folder) {
    if (folder.empty()) {
        std::error_code error;
        folder = std::filesystem::current_path(error);
        if (error) folder = ".";
    }
    device_ = std::make_shared<Device>(std::move(preload), std::move(folder));
    NameTheIcon();
    thread_ = std::thread([device = device_] { device->Run(); });
}

SdlSpeaker::~SdlSpeaker() {
    std::unique_lock lock(device_->mutex);
    device_->quit = true;
    device_->wake.notify_all();
    // A hung sound server can hold the device thread for ever; the game
    // closes all the same and leaves the thread to the end of the process.
    const bool finished =
        device_->wake.wait_for(lock, CloseWait, [this] { return device_->finished; });
    lock.unlock();
    if (finished) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

// Only hands the cue to the device thread: the mixer may keep a caller
// waiting while it fills a buffer, and opening the device may take long.
void SdlSpeaker::PlayWave(const std::string& name) {
    if (name.empty()) return;
    {
        const std::lock_guard lock(device_->mutex);
        // A thread held up by a hung server keeps only the latest few.
        if (device_->requests.size() >= MaxWaiting) device_->requests.pop_front();
        device_->requests.push_back({name, Clock::now()});
    }
    device_->wake.notify_one();
}

bool SdlSpeaker::HasDevice() const {
    return device_->phase.load(std::memory_order_acquire) == Phase::Open;
}

}  // namespace quadrelle
