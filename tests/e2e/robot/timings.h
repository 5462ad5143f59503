// The durations a player's eyes measured, from the record of lights.
#pragma once

#include <vector>

#include "player.h"

namespace quadrelle::robot {

struct Timings {
    std::vector<double> lit;           // a playback light, lit to dark
    std::vector<double> dark;          // between two lights of one playback
    std::vector<double> pressToLight;  // button down to the panel lit
    std::vector<double> keyToLight;    // key down to the panel lit
    // Wrong release to the 15th tick of the flash. That tick leaves the panel
    // dark as the 14th left it, so it is placed one blink's pace after the
    // last blink went dark.
    std::vector<double> flash;
    std::vector<double> restart;      // wrong release to the next game's first light
    std::vector<double> afterBlinks;  // the last blink gone dark to the next game's first light
};

Timings timingsOf(const std::vector<Light>& lights, const std::vector<WrongPress>& wrongs);

}  // namespace quadrelle::robot
