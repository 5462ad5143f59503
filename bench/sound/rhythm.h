// quadrelle_sound_bench --rhythm: CueSpeaker in the game's rhythm, on a quiet
// machine and then on one kept busy, every cue judged as the speaker's tests
// judge one.
#pragma once

namespace quadrelle::bench {

// Plays `seconds` of judged rhythm quiet and as long again loaded, prints the
// table and the summary line; the exit status of the benchmark.
int RunRhythm(int seconds);

}  // namespace quadrelle::bench
