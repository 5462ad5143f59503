/*
 * Turns a cue file into 16-bit mono samples at CueRate through SDL: the checked bytes are parsed
 * as WAV, then converted inside one buffer that becomes the result. A file that fails on the way
 * gives null.
 */
#include "sound/cuedecode.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "sound/cuefile.h"

namespace quadrelle {

std::unique_ptr<const CueSamples> DecodeCue(const std::filesystem::path& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadCueFile(path);
    if (!bytes) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (source == nullptr) return nullptr;
    SDL_AudioSpec fileFormat{};
    Uint8* wave = nullptr;
    Uint32 length = 0;
    // The 1 has SDL close source whether or not the load succeeds.
    if (SDL_LoadWAV_RW(source, 1, &fileFormat, &wave, &length) == nullptr) return nullptr;
    const std::unique_ptr<Uint8, void (*)(Uint8*)> owned(wave, SDL_FreeWAV);
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, fileFormat.format, fileFormat.channels, fileFormat.freq,
                          AUDIO_S16SYS, 1, CueRate) < 0) {
        return nullptr;
    }
    // Converted in place, in room for what the conversion may grow to.
    const std::size_t room =
        static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(convert.len_mult, 1));
    // Rounded up to whole samples, so the buffer never has fewer than room bytes: 5 bytes get 3
    // samples, which is 6.
    auto samples = std::make_unique<CueSamples>((room + 1) / sizeof(std::int16_t));
    auto* data = reinterpret_cast<Uint8*>(samples->data());
    std::copy_n(wave, length, data);
    convert.buf = data;
    convert.len = static_cast<int>(length);
    if (convert.needed != 0 && SDL_ConvertAudio(&convert) != 0) return nullptr;
    // SDL_ConvertAudio sets len_cvt; without a conversion the loaded length stands. The division
    // below drops an odd last byte.
    const int converted = convert.needed != 0 ? convert.len_cvt : convert.len;
    samples->resize(static_cast<std::size_t>(converted) / sizeof(std::int16_t));
    if (samples->empty()) return nullptr;
    samples->shrink_to_fit();
    return samples;
}

}  // namespace quadrelle
