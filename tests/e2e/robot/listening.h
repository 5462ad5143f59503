// Hearing the game: which tone each cue file holds, and whether a light was
// heard with its own.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "panelwatch.h"
#include "player.h"
#include "soundrecorder.h"

namespace quadrelle::robot {

struct CueTones {
    std::array<double, Panels> hz{};  // panels 0 to 3
};

// The pitch of 0.wav to 3.wav in `directory`; nothing if a file is missing or
// two panels sound too alike to be told apart.
std::optional<CueTones> measureCues(const std::string& directory);

struct Heard {
    std::optional<double> onsetMs;  // when the sound began, out of silence
    int loudest = -1;               // the panel whose tone sounds strongest
    double margin = 0;              // its power over the next strongest
    bool own(int panel) const { return loudest == panel && margin >= 3; }
};

// What the recording holds for a light. A playback light is looked for out of
// silence near the moment it lit; a press light, which may cut the last tone
// short, is judged a little after it lit, `lagMs` being the sound's usual lag.
Heard hear(const SoundRecorder& recording, const CueTones& tones, const Light& light, double lagMs);

}  // namespace quadrelle::robot
