/*
 * Turns the player's record of lights and wrong presses into lists of durations, in the order they
 * happened.
 */
#include "timings.h"

namespace quadrelle::robot {

Timings timingsOf(const std::vector<Light>& lights, const std::vector<WrongPress>& wrongs) {
    Timings t;
    const Light* previous = nullptr;
    for (const Light& light : lights) {
        if (light.kind == LightKind::Playback) {
            t.lit.push_back(light.darkAt - light.litAt);
            // Keeps the pause between two playbacks out of the gaps within one.
            if (previous && previous->playback == light.playback) {
                t.dark.push_back(light.litAt - previous->darkAt);
            }
            previous = &light;
        } else if (light.kind == LightKind::Press) {
            (light.hand == Hand::Keys ? t.keyToLight : t.pressToLight)
                .push_back(light.litAt - light.pressedAt);
        }
    }
    for (const WrongPress& w : wrongs) {
        // Seven blinks light on ticks 1, 3 .. 13 and go dark on 2, 4 .. 14.
        if (w.blinks == 7 && w.firstBlinkLitAt > 0) {
            // From tick 1 to tick 14 is 13 steps: lit at 100 and last dark at 1400 gives 100 a
            // tick, placing the 15th at 1500.
            const double tick = (w.lastBlinkDarkAt - w.firstBlinkLitAt) / 13;
            t.flash.push_back(w.lastBlinkDarkAt + tick - w.releasedDarkAt);
        }
        t.restart.push_back(w.nextGameLitAt - w.releasedDarkAt);
        t.afterBlinks.push_back(w.nextGameLitAt - w.lastBlinkDarkAt);
    }
    return t;
}

}  // namespace quadrelle::robot
