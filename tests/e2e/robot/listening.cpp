#include "listening.h"

#include <algorithm>
#include <cmath>

#include "sound/cuespeaker.h"
#include "tone.h"

namespace quadrelle::robot {

std::optional<CueTones> measureCues(const std::string& directory) {
    CueTones tones;
    for (int i = 0; i < Panels; ++i) {
        const std::optional<Wave> wave = readWav(directory + "/" + std::to_string(i) + ".wav");
        if (!wave || wave->samples.empty()) return std::nullopt;
        tones.hz[i] = dominantFrequency(*wave, 80, 4000);
    }
    // Two tones must differ by at least 5% of the lower: beside 400 Hz, 419 is refused and 420
    // accepted.
    for (int i = 0; i < Panels; ++i)
        for (int j = i + 1; j < Panels; ++j)
            if (std::abs(tones.hz[i] - tones.hz[j]) < 0.05 * std::min(tones.hz[i], tones.hz[j]))
                return std::nullopt;
    return tones;
}

Heard hear(const SoundRecorder& recording, const CueTones& tones, const Light& light,
           double lagMs) {
    constexpr int Rate = SoundRecorder::Rate;
    const std::vector<float>& samples = recording.samples();
    const auto indexAt = [&](double ms) {
        return static_cast<std::size_t>(std::max(0.0, std::round(recording.indexAt(ms))));
    };
    Heard heard;
    // A press's cue may cut off the one before, which sounds on under it for
    // what the server holds of it, and its fade.
    const double overlapMs =
        light.kind == LightKind::Press
            ? std::chrono::duration<double, std::milli>(CueSpeaker::Queued).count() +
                  1000.0 * CutFadeFrames / CueRate
            : 0.0;
    double from = light.litAt + std::max(lagMs, 0.0) + 10 + overlapMs;
    if (light.kind == LightKind::Playback) {
        // A tenth of a second either side of the light, after a short silence.
        if (const auto at = onset(samples, indexAt(light.litAt - 100), indexAt(light.litAt + 300),
                                  0.005f, 30, Rate)) {
            heard.onsetMs = recording.timeOf(static_cast<double>(*at));
            from = *heard.onsetMs + 10;
        }
    }
    const std::size_t begin = indexAt(from);
    const std::size_t count = Rate * 60 / 1000;
    std::array<double, Panels> power{};
    for (int i = 0; i < Panels; ++i) power[i] = tonePower(samples, begin, count, tones.hz[i], Rate);
    const auto loudest = std::max_element(power.begin(), power.end());
    // Below about -50 dB there is nothing to hear.
    if (*loudest < 1e-6) return heard;
    heard.loudest = static_cast<int>(loudest - power.begin());
    double next = 0;
    for (int i = 0; i < Panels; ++i)
        if (i != heard.loudest) next = std::max(next, power[i]);
    heard.margin = next > 0 ? *loudest / next : 1e9;
    return heard;
}

}  // namespace quadrelle::robot
