// Measures of recorded or synthesised sound: how loud it is, where it starts
// and ends, and how strong a given tone is in it. Levels are fractions of
// full scale: 1.0 is the loudest a 16-bit sample can be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quadrelle::testing {

using SampleSpan = std::span<const std::int16_t>;

// The amplitude of the component at `hz`, seen through a Hann window (a
// Goertzel filter): a sine of amplitude A at that frequency reads A.
double ToneLevel(SampleSpan samples, int rate, double hz);

// The frequency in [low, high], in steps of `step` hertz, with the greatest
// ToneLevel.
double DominantFrequency(SampleSpan samples, int rate, double low, double high, double step = 1.0);

// The loudest moment of what lies above `hz`: the peak of the samples through
// a high-pass filter (a windowed sinc of 255 taps at 44.1 kHz, whose edge is
// about 1 kHz wide and centred on `hz`; what lies below the edge is weakened
// more than 5000-fold). A wave that jumps, as one cut off mid-swing does, is
// heard as a click that spans every frequency; a smooth tone has nothing up
// there.
double HighBandPeak(SampleSpan samples, int rate, double hz);

// Above this no cue has anything to play (the buzz's overtones stop short of
// 6 kHz): up there, a cut is heard as a click when the cue cut off stops dead
// mid-swing.
inline constexpr double ClickBand = 8000.0;

// A gap in the playing, where the server ran out of the game's sound, clicks
// too: the null sink fills it with zeros, which a sounding cue never holds for
// long. True where 16 zero samples follow one another.
bool HasGap(SampleSpan samples);

// Such a gap amid the sound, some server periods long at most (up to 50 ms,
// with a sample at or above `threshold` within a millisecond either side): the
// length of the first, in samples, or nothing. Silence between cues is longer,
// or fades in and out.
std::optional<std::size_t> SilenceAmidSound(SampleSpan samples, int rate, double threshold);

double RmsLevel(SampleSpan samples);
double PeakLevel(SampleSpan samples);

// How many samples are at or above `threshold`: how much of a sound is heard,
// whatever silence the playing put between its parts.
std::size_t LoudCount(SampleSpan samples, double threshold);

// The first and the last sample at or above `threshold`, if any.
std::optional<std::size_t> FirstLoud(SampleSpan samples, double threshold);
std::optional<std::size_t> LastLoud(SampleSpan samples, double threshold);

}  // namespace quadrelle::testing
