/*
 * Each measure is one pass or more over a span of samples, with no state kept between calls. The
 * two tone measures share a pipeline: Window shapes and scales the samples once, then Level runs a
 * two-value recurrence over them for a single frequency. HighBandPeak builds its own filter and
 * slides it along the raw samples. The loudness measures compare Magnitude with a threshold or
 * accumulate it, while the gap searches look for runs of exact zeros.
 */
#include "tests/support/toneanalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quadrelle::testing {

namespace {

constexpr double FullScale = 32768.0;

// Widened to double before the absolute value, so -32768 reads exactly 1.0, while 32767 falls just
// short of it.
double Magnitude(std::int16_t sample) {
    return std::abs(static_cast<double>(sample)) / FullScale;
}

// The samples through a Hann window, as fractions of full scale, and the sum
// of the window's weights.
struct Windowed {
    std::vector<double> values;
    double weight = 0.0;
};

// Needs two samples or more, since the phase is divided by count - 1; both callers turn shorter
// spans away first.
Windowed Window(SampleSpan samples) {
    Windowed windowed;
    const std::size_t count = samples.size();
    windowed.values.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double w =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (count - 1));
        windowed.values[i] = w * samples[i] / FullScale;
        windowed.weight += w;
    }
    return windowed;
}

// Goertzel's filter, tuned to `hz`.
double Level(const Windowed& windowed, int rate, double hz) {
    // The recurrence needs only this one cosine per frequency, so trying another frequency costs
    // one more pass and no new window.
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / rate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (const double value : windowed.values) {
        const double current = value + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    // Rounding can leave the power a hair below zero when the tone is absent, and the square root
    // would then give NaN; hence the fmax below.
    const double power = previous * previous + beforePrevious * beforePrevious -
                         coefficient * previous * beforePrevious;
    // A sine of amplitude A sums to about A * weight / 2 at its own frequency, so doubling and
    // dividing by the weight gives back A whatever the length.
    return 2.0 * std::sqrt(std::fmax(power, 0.0)) / windowed.weight;
}

}  // namespace

double ToneLevel(SampleSpan samples, int rate, double hz) {
    if (samples.size() < 2) return 0.0;
    return Level(Window(samples), rate, hz);
}

double DominantFrequency(SampleSpan samples, int rate, double low, double high, double step) {
    if (samples.size() < 2) return low;
    const Windowed windowed = Window(samples);
    double best = low;
    double bestLevel = -1.0;
    for (double hz = low; hz <= high; hz += step) {
        const double level = Level(windowed, rate, hz);
        // Strictly greater, so the lowest of equal frequencies wins; starting from -1 lets even a
        // level of 0 be taken.
        if (level > bestLevel) {
            bestLevel = level;
            best = hz;
        }
    }
    return best;
}

double HighBandPeak(SampleSpan samples, int rate, double hz) {
    constexpr std::size_t Taps = 255;
    constexpr std::size_t Middle = Taps / 2;
    if (samples.size() < Taps) return 0.0;
    // A low-pass filter at `hz` under a Blackman window, taken from a pass-all.
    std::vector<double> taps(Taps);
    const double cutoff = hz / rate;
    for (std::size_t i = 0; i < Taps; ++i) {
        const double offset = static_cast<double>(i) - static_cast<double>(Middle);
        // At the centre the sine quotient would be 0 / 0, so its limit is used.
        const double sinc = offset == 0.0 ? 2.0 * cutoff
                                          : std::sin(2.0 * std::numbers::pi * cutoff * offset) /
                                                (std::numbers::pi * offset);
        const double phase = 2.0 * std::numbers::pi * static_cast<double>(i) / (Taps - 1);
        const double window = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
        taps[i] = -sinc * window;
    }
    // Adding a unit impulse to the negated low-pass leaves what the low-pass removes. With hz 8000
    // at rate 44100, the middle tap becomes 1 - 0.363 = 0.637.
    taps[Middle] += 1.0;
    double peak = 0.0;
    // Only positions where all the taps lie on samples count, so the span's ends bring no false
    // edge. The taps are symmetric, so they need no reversing.
    for (std::size_t end = Taps; end <= samples.size(); ++end) {
        double sum = 0.0;
        for (std::size_t i = 0; i < Taps; ++i) sum += taps[i] * samples[end - Taps + i];
        peak = std::fmax(peak, std::abs(sum) / FullScale);
    }
    return peak;
}

double RmsLevel(SampleSpan samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (const std::int16_t sample : samples) sum += Magnitude(sample) * Magnitude(sample);
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double PeakLevel(SampleSpan samples) {
    double peak = 0.0;
    for (const std::int16_t sample : samples) peak = std::fmax(peak, Magnitude(sample));
    return peak;
}

bool HasGap(SampleSpan samples) {
    std::size_t run = 0;
    for (const std::int16_t sample : samples) {
        run = sample == 0 ? run + 1 : 0;
        if (run >= 16) return true;
    }
    return false;
}

std::optional<std::size_t> SilenceAmidSound(SampleSpan samples, int rate, double threshold) {
    // At 44100 Hz, near is 44 samples and longest is 2205.
    const auto near = static_cast<std::size_t>(rate / 1000);
    const auto longest = static_cast<std::size_t>(rate / 20);
    const auto loudWithin = [&](std::size_t from, std::size_t to) {
        to = std::min(to, samples.size());
        return FirstLoud(samples.subspan(from, to - from), threshold).has_value();
    };
    for (std::size_t i = 0; i < samples.size();) {
        if (samples[i] != 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < samples.size() && samples[end] == 0) ++end;
        const std::size_t length = end - i;
        // The test i >= near comes before i - near is computed, which would otherwise wrap round.
        // A run that reaches the end of the span has nothing after it to be loud, so it is not
        // reported.
        if (length >= 16 && length <= longest && i >= near && loudWithin(i - near, i) &&
            loudWithin(end, end + near)) {
            return length;
        }
        // Skips the whole run, so a rejected silence isn't measured again from its middle.
        i = end;
    }
    return std::nullopt;
}

std::size_t LoudCount(SampleSpan samples, double threshold) {
    std::size_t count = 0;
    for (const std::int16_t sample : samples) count += Magnitude(sample) >= threshold ? 1 : 0;
    return count;
}

std::optional<std::size_t> FirstLoud(SampleSpan samples, double threshold) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (Magnitude(samples[i]) >= threshold) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> LastLoud(SampleSpan samples, double threshold) {
    // Counts one past the index, so that the unsigned counter can stop at 0 after looking at
    // sample 0.
    for (std::size_t i = samples.size(); i > 0; --i) {
        if (Magnitude(samples[i - 1]) >= threshold) return i - 1;
    }
    return std::nullopt;
}

}  // namespace quadrelle::testing
