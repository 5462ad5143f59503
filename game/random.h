#pragma once

#include <cstdint>
#include <random>

namespace quadrelle {

// The game's own generator: the same seed gives the same digits on every
// machine, so a game can be replayed in a test.
class Random {
public:
    void seed(std::uint32_t value) { engine_.seed(value); }

    // Uniform in [0, 1): 24 random bits, so every value is exact in a float.
    float next();

    // A panel index 0 to 3 from a value in [0, 1).
    static int digitFrom(float r);

private:
    std::mt19937 engine_;
};

}  // namespace quadrelle
