#include "game/random.h"

#include <algorithm>

namespace quadrelle {

float Random::next() {
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}

int Random::digitFrom(float r) {
    // With r below 1 the product stays below 4; the clamp keeps a value that
    // came from anywhere else from naming a fifth panel.
    return std::clamp(static_cast<int>(r * 4.0f), 0, 3);
}

}  // namespace quadrelle
